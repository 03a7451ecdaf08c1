#include "render/compose.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace render {

namespace {

Rect boxArea(const Box& b) {
    return b.drawable();
}

const Bitmap& carView(const Sprites& sp, int i, View v) {
    switch (v) {
    case View::left:
        return sp.left[i];
    case View::right:
        return sp.right[i];
    case View::up:
        return sp.up[i];
    case View::down:
        return sp.down[i];
    }
    return sp.right[i];
}

const Bitmap& viewMask(const Sprites& sp, View v) {
    switch (v) {
    case View::left:
        return sp.mskleft;
    case View::right:
        return sp.mskright;
    case View::up:
        return sp.mskup;
    case View::down:
        return sp.mskdown;
    }
    return sp.mskright;
}

// Sizes of scaled draws are whole pixels, rounded to the nearest (a half to even).
int scaled(double factor, int size) {
    return static_cast<int>(std::nearbyint(factor * size));
}

constexpr Rect kPoliceSource{1, 0, 48, 133};
constexpr Rect kBusFrameA{87, 0, 142, 67};
constexpr Rect kBusFrameB{92, 194, 142, 67};

} // namespace

void pastepatch(Box& box, const Bitmap& src, Rect s, Rect d) {
    draw(box.image, boxArea(box), d, src, s, Rop::copy);
}

void stampsprite(Box& box, const Bitmap& mask, const Bitmap& sprite, Rect s, Rect d) {
    draw(box.image, boxArea(box), d, mask, s, Rop::mergePaint);
    draw(box.image, boxArea(box), d, sprite, s, Rop::andOp);
}

void commitbox(Box& box) {
    const Rect a = box.drawable();
    box.base = Bitmap(a.w, a.h, box.back);
    draw(box.base, a, box.image, a, Rop::copy);
}

const Bitmap& layerPicture(const Field& f, Layer layer) {
    return layer == Layer::scene ? f.picbkground.base : f.picmain.base;
}

void composecar(Field& f, const Sprites& sp, int i, Layer layer, int px, int py, View view) {
    Box& b = f.piccar[i];
    const int w = b.drawW(), h = b.drawH();
    pastepatch(b, layerPicture(f, layer), {px, py, w, h}, {0, 0, w, h});
    stampsprite(b, viewMask(sp, view), carView(sp, i, view), {0, 0, w, h}, {0, 0, w, h});
}

void composedepart(Field& f, const Sprites& sp, int i, int px, int py, double scalex, double scaley,
                   int shift) {
    Box& b = f.piccar[i];
    const int w = b.drawW(), h = b.drawH();
    pastepatch(b, f.picmain.base, {px, py, w, h}, {0, 0, w, h});
    stampsprite(b, sp.mskup, sp.up[i], {0, 0, w, h},
                {shift, 0, scaled(scalex, w), scaled(scaley, h)});
}

void composecust(Field& f, const Sprites& sp, int i, int sheet, int column, int row) {
    Box& b = f.piccust[i];
    pastepatch(b, f.picmain.base, {b.left, b.top, 48, 123}, {0, 0, 48, 123});
    const Bitmap& mask = sheet == 1 ? sp.mskpose1 : sp.mskpose2;
    const Bitmap& pose = sheet == 1 ? sp.pose1 : sp.pose2;
    stampsprite(b, mask, pose, {48 * column, 123 * row, 49, 124}, {0, 0, 48, 123});
    commitbox(b);
}

void drawcustomers(Field& f, const Sprites& sp, int posesheet) {
    const int sheet = posesheet == 1 ? 1 : 2;
    for (int i = 0; i < kCustomers; ++i)
        composecust(f, sp, i, sheet, i % 6, i / 6);
}

void postface(Field& f, int cust, int car) {
    const Box& c = f.piccust[cust];
    if (c.base.empty()) return; // a customer with no picture has no face to post
    pastepatch(f.piccar[car], c.base, {0, 0, 48, 40}, {0, 0, 48, 40});
}

void seatcust(Field& f, int cust, int car) {
    const Box& c = f.piccust[cust];
    if (c.base.empty()) return;
    pastepatch(f.piccar[car], c.base, {0, 0, 40, 40}, {0, 0, 15, 15});
}

void drawcarhint(Field& f, const Sprites& sp, int cust, int car) {
    pastepatch(f.piccust[cust], sp.right[car], {0, 0, 117, 40}, {0, 60, 48, 20});
}

void composepolice(Field& f, const Sprites& sp) {
    Box& b = f.picpolice;
    pastepatch(b, f.picmain.base, {b.left, b.top, 22, 57}, {0, 0, 22, 57});
    stampsprite(b, sp.mskmain, sp.main, kPoliceSource, {0, 0, 22, 57});
}

void composebus(Field& f, const Sprites& sp, BusFrame frame) {
    Box& b = f.picbus;
    pastepatch(b, f.picmain.base, {b.left, b.top, 142, 67}, {0, 0, 142, 67});
    stampsprite(b, sp.mskmain, sp.main, frame == BusFrame::a ? kBusFrameA : kBusFrameB,
                {0, 0, 142, 67});
}

Rect unite(Rect a, Rect b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The scene buffer's drawn image always equals its base picture after a frame, so the frame
// draws into the base directly and its commit costs nothing. The scene differs from the
// backdrop only under the last traffic car, so restoring the region means restoring that
// rectangle, and the play field needs only what changed since its last frame: the result is
// the same as redrawing the whole traffic region, at a fraction of the cost.
void drawtraffic(Field& f, const Sprites& sp, View view, int trafpic, Rect dest) {
    Bitmap& scene = f.picbkground.base;
    const Rect r = kTrafficRegion;
    draw(scene, r, f.sceneDirty, f.picmain.base, f.sceneDirty, Rop::copy);
    const Rect whole{0, 0, scene.width(), scene.height()};
    draw(scene, whole, dest, viewMask(sp, view), {0, 0, 63, 40}, Rop::mergePaint);
    draw(scene, whole, dest, carView(sp, trafpic, view), {0, 0, 63, 40}, Rop::andOp);
    f.sceneDirty = dest;
    const Rect changed = unite(f.fieldDirty, dest);
    draw(f.picmain.image, r, changed, scene, changed, Rop::copy);
    f.fieldDirty = dest;
}

void paintpanel(Box& panel, const Sprites& sp, Rect source) {
    pastepatch(panel, sp.backdrop, source, panel.drawable());
}

void resetscene(Field& f, const Sprites& sp) {
    f.picbkground.base = sp.backdrop;
    f.sceneDirty = {};
}

void clearcust(Field& f, int i) {
    Box& b = f.piccust[i];
    b.base = Bitmap();
    b.image.fill(b.back);
}

void framecar(Field& f, int i) {
    f.piccar[i].framed = true;
}

void unframecars(Field& f) {
    for (Box& b : f.piccar)
        b.framed = false;
}

} // namespace render
