#pragma once
// Where the play field lies on a screen of real pixels: as large as a whole number of real pixels
// a field pixel allows, centred, with the mouse mapped back to field pixels.

#include "render/bitmap.h"

namespace render {

struct Placement {
    int k = 1;        // real pixels a side for each field pixel
    int x = 0, y = 0; // the field's top-left corner; negative when the screen cuts the field
};

// The largest k whose 640k x 480k field fits a screen of w x h real pixels (at least 1: a smaller
// screen cuts the field equally on both sides), centred.
Placement placeField(int w, int h);

struct Point {
    int x = 0, y = 0;
    friend bool operator==(Point, Point) = default;
};

// The field pixel whose k x k block holds real pixel (x, y); outside the field, the nearest edge.
Point fieldPoint(const Placement& p, int x, int y);

} // namespace render
