#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "support/fonts.h"
#include "ui/entry.h"

namespace {

using ui::Key;

ui::AtlasFonts& fonts() {
    static ui::AtlasFonts g = testing_support::gameFonts();
    return g;
}

struct Press {
    Key key;
    bool shift = false;
};
using Op = std::variant<Press, std::string>; // a key, or typed text

struct Case {
    const char* name;
    std::string text;
    int caret, anchor, maxLength;
    std::vector<Op> ops;
    std::string expectText;
    int expectCaret, expectAnchor;
};

TEST(UiEntry, EditingKeysAndTypingRespectSelectionAndLength) {
    const Case cases[] = {
        {"typing inserts at the caret", "12", 1, 1, 7, {std::string("ab")}, "1ab2", 3, 3},
        {"characters past the limit are dropped",
         "12345",
         5,
         5,
         7,
         {std::string("6789")},
         "1234567",
         7,
         7},
        {"no limit when it is zero", "12345", 5, 5, 0, {std::string("6789")}, "123456789", 9, 9},
        {"typing replaces the selection", "1234567", 0, 7, 7, {std::string("9")}, "9", 1, 1},
        {"the selection frees room under the limit",
         "1234567",
         2,
         5,
         7,
         {std::string("abcdef")},
         "12abc67",
         5,
         5},
        {"only the first line of pasted text, without control characters",
         "",
         0,
         0,
         7,
         {std::string("4\t2\r\n99")},
         "42",
         2,
         2},
        {"backspace removes the character before the caret",
         "abc",
         2,
         2,
         0,
         {Press{Key::backspace}},
         "ac",
         1,
         1},
        {"backspace at the start does nothing",
         "abc",
         0,
         0,
         0,
         {Press{Key::backspace}},
         "abc",
         0,
         0},
        {"backspace removes a whole UTF-8 character",
         "a\xc3\xa9",
         3,
         3,
         0,
         {Press{Key::backspace}},
         "a",
         1,
         1},
        {"delete removes the character after the caret",
         "abc",
         1,
         1,
         0,
         {Press{Key::del}},
         "ac",
         1,
         1},
        {"delete at the end does nothing", "abc", 3, 3, 0, {Press{Key::del}}, "abc", 3, 3},
        {"backspace with a selection removes just the selection",
         "abcdef",
         4,
         1,
         0,
         {Press{Key::backspace}},
         "aef",
         1,
         1},
        {"home and end move the caret", "abc", 1, 1, 0, {Press{Key::end}}, "abc", 3, 3},
        {"shift+home selects back to the start",
         "abc",
         2,
         2,
         0,
         {Press{Key::home, true}},
         "abc",
         0,
         2},
        {"shift+left extends, plain right collapses to the selection end",
         "abcd",
         3,
         3,
         0,
         {Press{Key::left, true}, Press{Key::left, true}, Press{Key::right}},
         "abcd",
         3,
         3},
        {"plain left collapses to the selection start",
         "abcd",
         3,
         1,
         0,
         {Press{Key::left}},
         "abcd",
         1,
         1},
        {"left and right stop at the ends",
         "ab",
         0,
         0,
         0,
         {Press{Key::left}, Press{Key::end}, Press{Key::right}},
         "ab",
         2,
         2},
        {"select all then type replaces everything",
         "100",
         1,
         1,
         7,
         {Press{Key::selectAll}, std::string("25")},
         "25",
         2,
         2},
        {"a caret left beyond a shortened text is pulled back",
         "5",
         9,
         9,
         7,
         {std::string("0")},
         "50",
         2,
         2},
        {"keys that do not edit leave it alone",
         "abc",
         1,
         1,
         0,
         {Press{Key::escape}, Press{Key::copy}, Press{Key::paste}, Press{Key::tab}},
         "abc",
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Control e;
        e.kind = ui::Kind::entry;
        e.text = c.text;
        e.caret = c.caret;
        e.anchor = c.anchor;
        e.maxLength = c.maxLength;
        for (const Op& op : c.ops) {
            if (const Press* p = std::get_if<Press>(&op))
                EXPECT_FALSE(ui::entryKey(e, p->key, p->shift));
            else
                ui::entryType(e, std::get<std::string>(op));
        }
        EXPECT_EQ(e.text, c.expectText);
        EXPECT_EQ(e.caret, c.expectCaret);
        EXPECT_EQ(e.anchor, c.expectAnchor);
    }
}

TEST(UiEntry, EnterIsReportedSoTheCallerCanPressOk) {
    ui::Control e;
    e.kind = ui::Kind::entry;
    e.text = "12";
    EXPECT_TRUE(ui::entryKey(e, Key::enter, false));
    EXPECT_EQ(e.text, "12");
}

TEST(UiEntry, AnAmountTakesOnlyDigitsSignAndPointAndTheGamesLettersLeaveItAsItWas) {
    struct Amount {
        const char* typed;
        std::string expect; // typed over the whole text "30", selected
    };
    const Amount cases[] = {
        {"m", "30"},      {"p[]h", "30"}, {"2m5", "25"},
        {"-1.5", "-1.5"}, {"+7x", "+7"},  {"12\n34", "12"}, // a paste: its first line
        {" 4 ", "4"},
    };
    for (const Amount& c : cases) {
        ui::Control e;
        e.kind = ui::Kind::entry;
        e.maxLength = 7;
        e.text = "30";
        e.anchor = 0;
        e.caret = 2;
        ui::entryTypeAmount(e, c.typed);
        EXPECT_EQ(e.text, c.expect) << c.typed;
    }
}

TEST(UiEntry, SetTextReplacesAllUnderTheLimitAndSelectionCanBeCopied) {
    ui::Control e;
    e.kind = ui::Kind::entry;
    e.maxLength = 7;
    e.text = "0";
    ui::entrySetText(e, "123456789");
    EXPECT_EQ(e.text, "1234567");
    EXPECT_EQ(e.caret, 7);
    e.anchor = 2;
    e.caret = 5;
    EXPECT_EQ(ui::entrySelection(e), "345");
}

TEST(UiEntry, MousePlacesTheCaretInRightAlignedText) {
    ui::Control e;
    e.kind = ui::Kind::entry;
    e.rect = {0, 0, 106, 22};
    e.font = ui::Font{"Arial", 9, true, false};
    e.align = ui::Align::right;
    e.text = "100";
    const ui::FontKey f{"Arial", 12, true, false};
    const int start = ui::entryTextX(e, fonts());
    EXPECT_GT(start, 106 / 2); // right-aligned: the text sits in the right half
    const int one = fonts().advance(f, "1");

    ui::entryMouseDown(e, 2, fonts()); // left of the text
    EXPECT_EQ(e.caret, 0);
    ui::entryMouseDown(e, start + one + 1, fonts()); // just after the "1"
    EXPECT_EQ(e.caret, 1);
    EXPECT_EQ(e.anchor, 1);
    ui::entryMouseMove(e, 104, fonts()); // drag to the right end selects "00"
    EXPECT_EQ(ui::entrySelection(e), "00");
    ui::entryMouseUp(e);
    ui::entryMouseMove(e, 2, fonts()); // no longer held: nothing changes
    EXPECT_EQ(ui::entrySelection(e), "00");
}

} // namespace
