/*
 * Boxes hold a recorded drawing, not pixels: paint() adds a fill command to it, and pictureOf()
 * makes a bitmap by way of the snapshot from imageOf().
 */
#include "render/box.h"

#include "render/drawing.h"

namespace render {

Box makeBox(int left, int top, int width, int height, Rgb back) {
    Box b;
    b.left = left;
    b.top = top;
    b.width = width;
    b.height = height;
    b.back = back;
    return b;
}

void resizeBox(Box& b, int width, int height) {
    // Needs the old size as well, so it runs before the fields change.
    resizeDrawing(b.image, b.width, b.height, width, height);
    b.width = width;
    b.height = height;
}

Snapshot imageOf(const Box& b) {
    return snapshotOf(b.image, b.width, b.height, b.back);
}

Bitmap pictureOf(const Box& b, const Sprites& art, int k) {
    return pictureAt(imageOf(b), k, art);
}

void paint(Box& b, Rect r, Rgb colour) {
    Command c;
    c.op = Op::fill;
    c.clip = {0, 0, b.width, b.height};
    c.d = r;
    c.colour = colour;
    record(b.image, {0, 0, b.width, b.height}, c);
}

} // namespace render
