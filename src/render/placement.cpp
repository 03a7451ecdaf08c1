#include "render/placement.h"

#include <algorithm>

namespace render {

Placement placeField(int w, int h) {
    Placement p;
    p.k = std::max(1, std::min(w / kFieldW, h / kFieldH));
    p.x = (w - kFieldW * p.k) / 2;
    p.y = (h - kFieldH * p.k) / 2;
    return p;
}

Point fieldPoint(const Placement& p, int x, int y) {
    // Left of or above the field the offset is negative; the clamp makes it 0 however it divides.
    return {std::clamp((x - p.x) / p.k, 0, kFieldW - 1),
            std::clamp((y - p.y) / p.k, 0, kFieldH - 1)};
}

} // namespace render
