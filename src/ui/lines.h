#pragma once
// Straight lines and dots drawn at the canvas's own scale, for charts: their edges are as fine
// as the frame's pixels, not play-field pixels blown up.

#include "render/bitmap.h"
#include "ui/draw.h"

namespace ui {

// The line from (x0, y0) to (x1, y1), in play-field pixels, `width` play-field pixels wide and
// with round ends, clipped to `clip`. Every frame pixel whose centre lies within width / 2 of
// the line is painted, so it has no soft edge to blur.
void drawLine(Canvas cv, render::Rect clip, double x0, double y0, double x1, double y1,
              double width, render::Rgb colour);

} // namespace ui
