#include "render/compose.h"

#include <cmath>

namespace render {

namespace {

ArtId carArt(View v) {
    switch (v) {
    case View::left:
        return ArtId::left;
    case View::right:
        return ArtId::right;
    case View::up:
        return ArtId::up;
    case View::down:
        return ArtId::down;
    }
    return ArtId::right;
}

ArtId viewMask(View v) {
    switch (v) {
    case View::left:
        return ArtId::mskleft;
    case View::right:
        return ArtId::mskright;
    case View::up:
        return ArtId::mskup;
    case View::down:
        return ArtId::mskdown;
    }
    return ArtId::mskright;
}

Source snapshot(const Snapshot& pic) {
    return snapshotSource(pic);
}

// The backdrop is the play field's base picture; drawn from the art itself, so that putting it
// back is seen to be the same draw as laying it.
Source backdrop(const Sprites& sp) {
    return artSource(sp, ArtId::backdrop);
}

Source layerSource(const Field& f, const Sprites& sp, Layer layer) {
    return layer == Layer::scene ? snapshot(imageOf(f.scene)) : backdrop(sp);
}

// The small policeman of the main sheet, with his outline, and where he stands in his box: his
// feet and his middle where the large picture shrunk into the box would put them, at his own
// size, in scale with the distant car he stops.
constexpr Rect kPoliceSource{21, 149, 12, 35};
constexpr Rect kPoliceInBox{5, 17, 12, 35};
constexpr Rect kBusFrameA{87, 0, kBusWidth, kBusHeight};
constexpr Rect kBusFrameB{92, 194, kBusWidth, kBusHeight};

Command draw(Op op, Rect clip, Rect d, const Source& src, Rect s) {
    Command c;
    c.op = op;
    c.clip = clip;
    c.d = d;
    c.s = s;
    c.src = src;
    return c;
}

// The draw that stamped the figure into a committed picture; null when it holds none.
const Command* figureStamp(const Snapshot& pic) {
    if (!pic.commands) return nullptr;
    for (auto it = pic.commands->rbegin(); it != pic.commands->rend(); ++it)
        if (it->op == Op::stamp) return &*it;
    return nullptr;
}

} // namespace

int scaled(double factor, int size) {
    return static_cast<int>(std::nearbyint(factor * size));
}

void pastePatch(Box& box, const Source& src, Rect s, Rect d) {
    record(box.image, {0, 0, box.width, box.height}, draw(Op::copy, box.drawable(), d, src, s));
}

void stampSprite(Box& box, ArtId mask, const Source& sprite, Rect s, Rect d) {
    Command c = draw(Op::stamp, box.drawable(), d, sprite, s);
    c.mask = mask;
    record(box.image, {0, 0, box.width, box.height}, c);
}

void commitBox(Box& box) {
    box.base = snapshotOf(box.image, box.drawW(), box.drawH(), box.back);
}

void showBackdrop(Field& f, const Sprites& sp) {
    const Rect whole = kFieldRect;
    for (Box* b : {&f.playField, &f.scene}) {
        clearDrawing(b->image, whole);
        record(b->image, whole, draw(Op::copy, whole, whole, backdrop(sp), whole));
    }
    f.playField.base = imageOf(f.playField);
    f.sceneDirty = {};
}

void composeCar(Field& f, const Sprites& sp, int i, Layer layer, int px, int py, View view) {
    Box& b = f.cars[i];
    const int w = b.drawW(), h = b.drawH();
    pastePatch(b, layerSource(f, sp, layer), {px, py, w, h}, {0, 0, w, h});
    stampSprite(b, viewMask(view), artSource(sp, carArt(view), i), {0, 0, w, h}, {0, 0, w, h});
}

void composeDeparture(Field& f, const Sprites& sp, int i, int px, int py, double scalex,
                      double scaley, int shift) {
    Box& b = f.cars[i];
    const int w = b.drawW(), h = b.drawH();
    pastePatch(b, backdrop(sp), {px, py, w, h}, {0, 0, w, h});
    stampSprite(b, ArtId::mskup, artSource(sp, ArtId::up, i), {0, 0, w, h},
                {shift, 0, scaled(scalex, w), scaled(scaley, h)});
}

void composeCustomer(Field& f, const Sprites& sp, int i, int sheet, int column, int row) {
    Box& b = f.customers[i];
    constexpr Rect kFigure{0, 0, kCustomerWidth, kCustomerHeight};
    pastePatch(b, backdrop(sp), {b.left, b.top, kCustomerWidth, kCustomerHeight}, kFigure);
    // The cut takes one more column and row of the sheet, shrunk into the box.
    stampSprite(
        b, sheet == 1 ? ArtId::mskpose1 : ArtId::mskpose2,
        artSource(sp, sheet == 1 ? ArtId::pose1 : ArtId::pose2),
        {kCustomerWidth * column, kCustomerHeight * row, kCustomerWidth + 1, kCustomerHeight + 1},
        kFigure);
    commitBox(b);
}

void drawCustomers(Field& f, const Sprites& sp, int posesheet) {
    const int sheet = posesheet == 1 ? 1 : 2;
    for (int i = 0; i < kCustomers; ++i)
        composeCustomer(f, sp, i, sheet, i % 6, i / 6);
}

void postFace(Field& f, int cust, int car) {
    const Box& c = f.customers[cust];
    if (c.base.empty()) return; // a customer with no picture has no face to post
    constexpr Rect kFace{0, 0, kCustomerWidth, kCarHeight};
    pastePatch(f.cars[car], snapshot(c.base), kFace, kFace);
}

void seatCustomer(Field& f, int cust, int car) {
    const Box& c = f.customers[cust];
    if (c.base.empty()) return;
    constexpr Rect kHead{0, 0, 40, 40};
    constexpr Rect kSeat{0, 0, 15, 15};
    // The head is stamped through the figure's own mask, so that only the person shows and the
    // car and the road stay round it, not the grass the customer stood on. Its source is the
    // part of the pose sheet that the box's head came from.
    if (const Command* fig = figureStamp(c.base); fig && fig->d.w > 0 && fig->d.h > 0) {
        const Rect s{fig->s.x + (kHead.x - fig->d.x) * fig->s.w / fig->d.w,
                     fig->s.y + (kHead.y - fig->d.y) * fig->s.h / fig->d.h,
                     scaled(static_cast<double>(fig->s.w) / fig->d.w, kHead.w),
                     scaled(static_cast<double>(fig->s.h) / fig->d.h, kHead.h)};
        stampSprite(f.cars[car], fig->mask, fig->src, s, kSeat);
        return;
    }
    pastePatch(f.cars[car], snapshot(c.base), kHead, kSeat);
}

void drawCarHint(Field& f, const Sprites& sp, int cust, int car) {
    // The car shrunk to half its height, across the customer's middle.
    pastePatch(f.customers[cust], artSource(sp, ArtId::right, car), {0, 0, kSideWidth, kCarHeight},
               {0, 60, kCustomerWidth, kCarHeight / 2});
}

void composePoliceman(Field& f, const Sprites& sp) {
    Box& b = f.policeman;
    pastePatch(b, backdrop(sp), {b.left, b.top, kPolicemanWidth, kPolicemanHeight},
               {0, 0, kPolicemanWidth, kPolicemanHeight});
    stampSprite(b, ArtId::mskmain, artSource(sp, ArtId::main), kPoliceSource, kPoliceInBox);
}

void composeBus(Field& f, const Sprites& sp, BusFrame frame) {
    Box& b = f.bus;
    constexpr Rect kWhole{0, 0, kBusWidth, kBusHeight};
    pastePatch(b, backdrop(sp), {b.left, b.top, kBusWidth, kBusHeight}, kWhole);
    stampSprite(b, ArtId::mskmain, artSource(sp, ArtId::main),
                frame == BusFrame::a ? kBusFrameA : kBusFrameB, kWhole);
}

// The scene differs from the backdrop only under the last traffic car, and so does the play
// field inside the traffic region: putting the backdrop back there erases it, and the stamp of
// this frame goes on top. Both pictures keep just the backdrop and the one stamp.
void drawStreetTraffic(Field& f, const Sprites& sp, View view, int trafpic, Rect dest) {
    const auto frame = [&](Box& b, Rect clip, Rect& dirty) {
        const Rect whole{0, 0, b.width, b.height};
        if (!isEmpty(dirty))
            record(b.image, whole, draw(Op::copy, kTrafficRegion, dirty, backdrop(sp), dirty));
        Command c = draw(Op::stamp, clip, dest, artSource(sp, carArt(view), trafpic),
                         {0, 0, kUpWidth, kCarHeight});
        c.mask = viewMask(view);
        record(b.image, whole, c);
        dirty = dest;
    };
    frame(f.scene, kFieldRect, f.sceneDirty);
    frame(f.playField, kTrafficRegion, f.fieldDirty);
}

void paintPanel(Box& panel, const Sprites& sp, Rect source) {
    pastePatch(panel, backdrop(sp), source, panel.drawable());
}

void resetScene(Field& f, const Sprites& sp) {
    clearDrawing(f.scene.image, kFieldRect);
    record(f.scene.image, kFieldRect,
           draw(Op::copy, kFieldRect, kFieldRect, backdrop(sp), kFieldRect));
    f.sceneDirty = {};
}

void clearCustomer(Field& f, int i) {
    Box& b = f.customers[i];
    b.base = Snapshot();
    clearDrawing(b.image, {0, 0, b.width, b.height});
}

} // namespace render
