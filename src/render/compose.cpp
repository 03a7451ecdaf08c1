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

constexpr Rect kPoliceSource{1, 0, 48, 133};
constexpr Rect kBusFrameA{87, 0, 142, 67};
constexpr Rect kBusFrameB{92, 194, 142, 67};

} // namespace

int scaled(double factor, int size) {
    return static_cast<int>(std::nearbyint(factor * size));
}

void pastePatch(Box& box, const Bitmap& src, Rect s, Rect d) {
    draw(box.image, boxArea(box), d, src, s, Rop::copy);
}

void stampSprite(Box& box, const Bitmap& mask, const Bitmap& sprite, Rect s, Rect d) {
    draw(box.image, boxArea(box), d, mask, s, Rop::mergePaint);
    draw(box.image, boxArea(box), d, sprite, s, Rop::andOp);
}

void commitBox(Box& box) {
    const Rect a = box.drawable();
    box.base = Bitmap(a.w, a.h, box.back);
    draw(box.base, a, box.image, a, Rop::copy);
}

const Bitmap& layerPicture(const Field& f, Layer layer) {
    return layer == Layer::scene ? f.scene.base : f.playField.base;
}

void composeCar(Field& f, const Sprites& sp, int i, Layer layer, int px, int py, View view) {
    Box& b = f.cars[i];
    const int w = b.drawW(), h = b.drawH();
    pastePatch(b, layerPicture(f, layer), {px, py, w, h}, {0, 0, w, h});
    stampSprite(b, viewMask(sp, view), carView(sp, i, view), {0, 0, w, h}, {0, 0, w, h});
}

void composeDeparture(Field& f, const Sprites& sp, int i, int px, int py, double scalex,
                      double scaley, int shift) {
    Box& b = f.cars[i];
    const int w = b.drawW(), h = b.drawH();
    pastePatch(b, f.playField.base, {px, py, w, h}, {0, 0, w, h});
    stampSprite(b, sp.mskup, sp.up[i], {0, 0, w, h},
                {shift, 0, scaled(scalex, w), scaled(scaley, h)});
}

void composeCustomer(Field& f, const Sprites& sp, int i, int sheet, int column, int row) {
    Box& b = f.customers[i];
    pastePatch(b, f.playField.base, {b.left, b.top, 48, 123}, {0, 0, 48, 123});
    const Bitmap& mask = sheet == 1 ? sp.mskpose1 : sp.mskpose2;
    const Bitmap& pose = sheet == 1 ? sp.pose1 : sp.pose2;
    stampSprite(b, mask, pose, {48 * column, 123 * row, 49, 124}, {0, 0, 48, 123});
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
    pastePatch(f.cars[car], c.base, {0, 0, 48, 40}, {0, 0, 48, 40});
}

void seatCustomer(Field& f, int cust, int car) {
    const Box& c = f.customers[cust];
    if (c.base.empty()) return;
    pastePatch(f.cars[car], c.base, {0, 0, 40, 40}, {0, 0, 15, 15});
}

void drawCarHint(Field& f, const Sprites& sp, int cust, int car) {
    pastePatch(f.customers[cust], sp.right[car], {0, 0, 117, 40}, {0, 60, 48, 20});
}

void composePoliceman(Field& f, const Sprites& sp) {
    Box& b = f.policeman;
    pastePatch(b, f.playField.base, {b.left, b.top, 22, 57}, {0, 0, 22, 57});
    stampSprite(b, sp.mskmain, sp.main, kPoliceSource, {0, 0, 22, 57});
}

void composeBus(Field& f, const Sprites& sp, BusFrame frame) {
    Box& b = f.bus;
    pastePatch(b, f.playField.base, {b.left, b.top, 142, 67}, {0, 0, 142, 67});
    stampSprite(b, sp.mskmain, sp.main, frame == BusFrame::a ? kBusFrameA : kBusFrameB,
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
void drawStreetTraffic(Field& f, const Sprites& sp, View view, int trafpic, Rect dest) {
    Bitmap& scene = f.scene.base;
    const Rect r = kTrafficRegion;
    draw(scene, r, f.sceneDirty, f.playField.base, f.sceneDirty, Rop::copy);
    const Rect whole{0, 0, scene.width(), scene.height()};
    draw(scene, whole, dest, viewMask(sp, view), {0, 0, 63, 40}, Rop::mergePaint);
    draw(scene, whole, dest, carView(sp, trafpic, view), {0, 0, 63, 40}, Rop::andOp);
    f.sceneDirty = dest;
    const Rect changed = unite(f.fieldDirty, dest);
    draw(f.playField.image, r, changed, scene, changed, Rop::copy);
    f.fieldDirty = dest;
}

void paintPanel(Box& panel, const Sprites& sp, Rect source) {
    pastePatch(panel, sp.backdrop, source, panel.drawable());
}

void resetScene(Field& f, const Sprites& sp) {
    f.scene.base = sp.backdrop;
    f.sceneDirty = {};
}

void clearCustomer(Field& f, int i) {
    Box& b = f.customers[i];
    b.base = Bitmap();
    b.image.fill(b.back);
}

void frameCar(Field& f, int i) {
    f.cars[i].framed = true;
}

void unframeCars(Field& f) {
    for (Box& b : f.cars)
        b.framed = false;
}

} // namespace render
