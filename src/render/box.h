#pragma once
// A box: an opaque rectangle of the play field that shows its own drawn image.

#include <string>

#include "render/bitmap.h"
#include "render/draw_list.h"
#include "render/sprites.h"

namespace render {

inline constexpr int kFrameWidth = 2; // the sunken frame of panels and of a marked car

struct Box {
    int left = 0, top = 0;
    int width = 0, height = 0; // outer size
    bool framed = false;       // a 2-pixel sunken frame inside the outer rectangle
    Snapshot base;             // the base picture; empty when there is none
    Drawing image;             // the drawn image; kept at the outer size, see drawable()
    Rgb back = kWhite;
    bool visible = true;
    bool enabled = true;

    int drawW() const { return framed ? width - 2 * kFrameWidth : width; }
    int drawH() const { return framed ? height - 2 * kFrameWidth : height; }
    // The drawable area inside the drawn image: while framed, the picture is cropped at the
    // right and bottom, as the frame takes its place.
    Rect drawable() const { return {0, 0, drawW(), drawH()}; }
    Rect outer() const { return {left, top, width, height}; }
};

// A box of the given place and size whose drawn image shows its back colour.
Box makeBox(int left, int top, int width, int height, Rgb back);

// Changes the outer size; the drawn image keeps its top-left part until the next compose.
void resizeBox(Box& b, int width, int height);

// The drawn image as it stands, at its outer size.
Snapshot imageOf(const Box& b);
// The drawn image at scale k, from the sprites of that scale.
Bitmap pictureOf(const Box& b, const Sprites& art, int k = 1);

// Paints part of the drawn image in one colour (clipped to the outer size).
void paint(Box& b, Rect r, Rgb colour);

} // namespace render
