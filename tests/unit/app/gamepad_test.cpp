// The pad's one mapping: the page's standard button indices and the scripts' names reach the
// same buttons, and the left stick presses and lets go of one arrow at a time, with a margin so
// that a thumb at the edge of the dead zone does not chatter.

#include <gtest/gtest.h>

#include <optional>

#include "app/gamepad.h"

namespace {

using app::PadButton;

TEST(PadStick, HoldsOneArrowAndLetsGoOnlyWellInsideTheDeadZone) {
    struct Move {
        int x, y;
        std::optional<PadButton> released, pressed;
    };
    const Move moves[] = {
        {5000, 0, std::nullopt, std::nullopt},                    // inside the dead zone
        {12000, 3000, std::nullopt, PadButton::dpadRight},        // past a third
        {9000, 0, std::nullopt, std::nullopt},                    // eased back, still held
        {12000, -20000, PadButton::dpadRight, PadButton::dpadUp}, // leaning up most
        {0, -32768, std::nullopt, std::nullopt},
        {-3000, -8000, PadButton::dpadUp, std::nullopt}, // under a quarter: let go
        {-32768, 0, std::nullopt, PadButton::dpadLeft},
        {0, 32767, PadButton::dpadLeft, PadButton::dpadDown},
        {0, 0, PadButton::dpadDown, std::nullopt},
    };
    app::PadStick stick;
    for (const Move& m : moves) {
        SCOPED_TRACE(testing::Message() << m.x << "," << m.y);
        const app::PadStick::Change c = stick.moveTo(m.x, m.y);
        EXPECT_EQ(c.released, m.released);
        EXPECT_EQ(c.pressed, m.pressed);
    }
}

TEST(PadMapping, ThePageAndTheScriptsNameTheButtonsTheDesktopKnows) {
    struct Case {
        int standardIndex;
        const char* name;
        std::optional<ui::Key> key;
        bool shift = false;
    };
    const Case cases[] = {
        {0, "a", ui::Key::enter},
        {1, "b", ui::Key::escape},
        {4, "leftshoulder", ui::Key::tab, true},
        {5, "rightshoulder", ui::Key::tab},
        {9, "start", ui::Key::pause},
        {12, "dpup", ui::Key::up},
        {13, "dpdown", ui::Key::down},
        {14, "dpleft", ui::Key::left},
        {15, "dpright", ui::Key::right},
        {2, "x", std::nullopt},
        {16, "guide", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PadButton> b = app::padButtonFromStandardIndex(c.standardIndex);
        ASSERT_TRUE(b);
        EXPECT_EQ(app::padButtonFromName(c.name), b);
        EXPECT_EQ(app::padButtonName(*b), c.name);
        const std::optional<app::PadKey> k = app::padKey(*b);
        EXPECT_EQ(k.has_value(), c.key.has_value());
        if (k && c.key) {
            EXPECT_EQ(k->key, *c.key);
            EXPECT_EQ(k->shift, c.shift);
        }
    }
    // The triggers, and what lies past the standard buttons, do nothing.
    for (int index : {6, 7, 17, -1})
        EXPECT_FALSE(app::padButtonFromStandardIndex(index)) << index;
    EXPECT_FALSE(app::padButtonFromName("A"));
}

} // namespace
