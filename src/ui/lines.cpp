/*
 * Paints a thick line by testing each frame pixel in its bounding box for its distance to the
 * segment. Coordinates and width are scaled by k first, so the test runs at the frame's
 * resolution.
 */
#include "ui/lines.h"

#include <algorithm>
#include <cmath>

namespace ui {

void drawLine(Canvas cv, render::Rect clip, double x0, double y0, double x1, double y1,
              double width, render::Rgb colour) {
    const double k = cv.k;
    x0 *= k, y0 *= k, x1 *= k, y1 *= k;
    // At least half a frame pixel, or a very thin line could slip between pixel centres and show
    // gaps.
    const double r = std::max(0.5, width * k / 2);
    const render::Rect cl = render::atScale(render::intersect(clip, render::kFieldRect), cv.k);
    const int left = std::max(cl.x, static_cast<int>(std::floor(std::min(x0, x1) - r)));
    const int right = std::min(cl.x + cl.w, static_cast<int>(std::ceil(std::max(x0, x1) + r)));
    const int top = std::max(cl.y, static_cast<int>(std::floor(std::min(y0, y1) - r)));
    const int bottom = std::min(cl.y + cl.h, static_cast<int>(std::ceil(std::max(y0, y1) + r)));
    const double dx = x1 - x0, dy = y1 - y0;
    // Zero when both ends coincide: t then stays 0, nothing is divided by it, and a round dot is
    // drawn.
    const double length2 = dx * dx + dy * dy;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // The nearest point of the segment to the pixel's centre.
            const double t = length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
            const double ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r) cv.px.set(x, y, colour);
        }
}

} // namespace ui
