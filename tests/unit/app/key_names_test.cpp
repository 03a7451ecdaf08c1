#include <gtest/gtest.h>

#include "app/key_names.h"

namespace {

// Every key the game knows reads back from the name a recording writes for it, with and
// without Shift; a name outside the table is no key.
TEST(KeyNames, EveryKeyReadsBackFromItsName) {
    for (int k = 0; k <= static_cast<int>(ui::Key::rules); ++k)
        for (bool shift : {false, true}) {
            const auto key = static_cast<ui::Key>(k);
            const std::string name = app::keyName(key, shift);
            const auto back = app::keyFromName(name);
            ASSERT_TRUE(back) << name;
            EXPECT_EQ(back->key, key) << name;
            EXPECT_EQ(back->shift, shift) << name;
        }
    EXPECT_EQ(app::keyName(ui::Key::pageDown, true), "Shift+Page_Down");
    // The keys around the rules by the names scripts give them; the Pause key is P's other name.
    EXPECT_EQ(app::keyName(ui::Key::pause, false), "P");
    EXPECT_EQ(app::keyName(ui::Key::volumeDown, false), "bracketleft");
    EXPECT_EQ(app::keyName(ui::Key::tab, true), "Shift+Tab");
    EXPECT_EQ(app::keyFromName("Pause")->key, ui::Key::pause);
    EXPECT_EQ(app::keyFromName("F1")->key, ui::Key::rules);
    for (const char* name : {"", "Shift+", "left", "Ctrl+Z", "Shift+Shift+Left", "Left "})
        EXPECT_FALSE(app::keyFromName(name)) << name;
}

} // namespace
