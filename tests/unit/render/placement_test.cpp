#include <gtest/gtest.h>

#include "render/placement.h"

namespace {

using render::Placement;
using render::Point;

TEST(Placement, TheFieldTakesTheLargestWholeScaleThatFitsAndIsCentred) {
    struct Case {
        int w, h;
        int k, x, y;
    };
    // clang-format off
    const Case cases[] = {
        {640, 480, 1, 0, 0},
        {800, 600, 1, 80, 60},
        {1280, 960, 2, 0, 0},
        {1366, 768, 1, 363, 144},   // too low for 2x
        {1920, 1080, 2, 320, 60},
        {2560, 1440, 3, 320, 0},
        {3840, 2160, 4, 640, 120},
        {600, 400, 1, -20, -40},    // smaller than the field: cut equally on both sides
        {1279, 2000, 1, 319, 760},  // one pixel short of 2x across
    };
    // clang-format on
    for (const Case& c : cases) {
        const Placement p = render::placeField(c.w, c.h);
        EXPECT_EQ(p.k, c.k) << c.w << "x" << c.h;
        EXPECT_EQ(p.x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.y, c.y) << c.w << "x" << c.h;
    }
}

TEST(Placement, EveryRealPixelOfAFieldPixelsBlockMapsBackToItAndTheMarginClamps) {
    struct Case {
        Placement p;
        int x, y;
        Point want;
    };
    // clang-format off
    const Case cases[] = {
        {{1, 192, 144}, 192, 144, {0, 0}},
        {{1, 192, 144}, 831, 623, {639, 479}},
        {{1, 192, 144}, 191, 143, {0, 0}},        // the teal margin clamps to the edge
        {{1, 192, 144}, 1023, 767, {639, 479}},
        {{1, -20, -40}, 0, 0, {20, 40}},          // a cut field starts inside
        {{2, 320, 60}, 320, 60, {0, 0}},
        {{2, 320, 60}, 321, 61, {0, 0}},          // the block of (0, 0)
        {{2, 320, 60}, 322, 61, {1, 0}},          // the next block
        {{2, 320, 60}, 1599, 1019, {639, 479}},   // the last real pixel of the field
        {{2, 320, 60}, 1600, 1020, {639, 479}},   // the margin beyond it
        {{2, 320, 60}, 319, 59, {0, 0}},          // and before it
        {{2, 320, 60}, 0, 500, {0, 220}},
        {{3, 320, 0}, 320 + 3 * 100 + 2, 3 * 50, {100, 50}},
        {{3, 320, 0}, 320 + 3 * 100 + 3, 3 * 50 + 2, {101, 50}},
        {{3, 320, 0}, 320 + 3 * 100 - 1, 3 * 50 - 1, {99, 49}},
        {{3, 320, 0}, 2559, 1439, {639, 479}},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(render::fieldPoint(c.p, c.x, c.y), c.want)
            << "k " << c.p.k << " at " << c.x << "," << c.y;
}

} // namespace
