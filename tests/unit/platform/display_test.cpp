// The window's size at start: a size kept from an earlier run is brought inside the screen.

#include <gtest/gtest.h>

#include "platform/display.h"

namespace {

using platform::Size;

TEST(FitWindow, AKeptSizeIsBroughtInsideTheScreenAndNeverBelowTheField) {
    struct Case {
        const char* name;
        Size kept, usable, fitted;
    };
    // Larger than most of the screens below, so the last two rows show that the fallback is
    // returned as it is, not cut to 1024x768.
    const Size fallback{1280, 960};
    // Width and height are fitted separately: cut to the screen, then raised to at least 640x480,
    // so the minimum wins on a 600x400 screen. Bounds of 0 set no upper limit. A 0 in either kept
    // dimension drops both.
    const Case cases[] = {
        {"fits as it is", {800, 600}, {1024, 768}, {800, 600}},
        {"the largest the settings take", {16384, 16384}, {1024, 768}, {1024, 768}},
        {"too wide only", {3000, 700}, {1920, 1080}, {1920, 700}},
        {"one pixel", {1, 1}, {1024, 768}, {640, 480}},
        {"too narrow only", {100, 700}, {1024, 768}, {640, 700}},
        {"a screen smaller than the field", {1000, 1000}, {600, 400}, {640, 480}},
        {"no usable bounds known", {16384, 2}, {0, 0}, {16384, 480}},
        {"no size kept", {0, 0}, {1024, 768}, fallback},
        {"half a size kept", {800, 0}, {1024, 768}, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::fitWindow(c.kept, c.usable, fallback), c.fitted);
    }
}

} // namespace
