#include <gtest/gtest.h>

#include <string>

#include "support/fonts.h"
#include "ui/text.h"
#include "ui/textview.h"

namespace {

using ui::Key;

ui::AtlasFonts& fonts() {
    static ui::AtlasFonts g = testing_support::gameFonts();
    return g;
}

// Forty numbered lines in the rules screen's font, in a box that shows a handful of them.
ui::Control numberedLines(int lines = 40) {
    ui::Control v;
    v.kind = ui::Kind::textview;
    v.rect = {0, 0, 200, 100};
    v.font = ui::Font{"Arial", 8.25, false, false};
    for (int i = 1; i <= lines; ++i)
        v.text += "line " + std::to_string(i) + "\r\n";
    return v;
}

TEST(UiTextview, ScrollingIsClampedToTheContentAndGoesByLines) {
    ui::Control v = numberedLines();
    const ui::TextviewGeometry geo = ui::textviewGeometry(v, fonts());
    ASSERT_EQ(geo.lineCount, 41); // the closing line break leaves an empty last line
    ASSERT_GT(geo.visibleLines, 2);
    ASSERT_LT(geo.visibleLines, 20);
    const int lh = geo.lineHeight;
    const int bottom = (geo.lineCount - geo.visibleLines) * lh;

    ui::textviewWheel(v, -1, fonts()); // one notch towards the end
    EXPECT_EQ(v.scrollY, 3 * lh);
    ui::textviewWheel(v, -100, fonts());
    EXPECT_EQ(v.scrollY, bottom);
    ui::textviewWheel(v, 100, fonts());
    EXPECT_EQ(v.scrollY, 0);

    struct KeyCase {
        Key key;
        int from, to; // in lines
    };
    const int maxTop = geo.maxTop, page = geo.visibleLines;
    const KeyCase keys[] = {
        {Key::down, 0, 1},
        {Key::up, 0, 0},
        {Key::up, 5, 4},
        {Key::pageDown, 0, page},
        {Key::pageUp, 1, 0},
        {Key::end, 0, maxTop},
        {Key::home, 9, 0},
        {Key::down, maxTop, maxTop},
        {Key::pageDown, maxTop - 1, maxTop},
    };
    for (const KeyCase& k : keys) {
        v.scrollY = k.from * lh;
        EXPECT_TRUE(ui::textviewKey(v, k.key, false, fonts()));
        EXPECT_EQ(v.scrollY, k.to * lh) << static_cast<int>(k.key) << " from " << k.from;
    }

    v.scrollY = 1 << 20; // set from outside: shown as the last page, and snapped back inside
    EXPECT_EQ(ui::textviewGeometry(v, fonts()).topLine, maxTop);
    ui::textviewClamp(v, fonts());
    EXPECT_EQ(v.scrollY, bottom);
}

TEST(UiTextview, ShortTextDoesNotScroll) {
    ui::Control v = numberedLines(2);
    ui::textviewWheel(v, -5, fonts());
    EXPECT_EQ(v.scrollY, 0);
    const ui::TextviewGeometry geo = ui::textviewGeometry(v, fonts());
    EXPECT_EQ(geo.thumb.w, 0);
    ui::textviewMouseDown(v, geo.down.x + 4, geo.down.y + 4, fonts());
    ui::textviewMouseUp(v);
    EXPECT_EQ(v.scrollY, 0);
}

TEST(UiTextview, ScrollBarArrowsTroughAndThumb) {
    ui::Control v = numberedLines();
    ui::AtlasFonts& g = fonts();
    const ui::TextviewGeometry geo = ui::textviewGeometry(v, g);
    const int lh = geo.lineHeight;

    ui::textviewMouseDown(v, geo.down.x + 8, geo.down.y + 8, g); // down arrow: one line
    ui::textviewMouseUp(v);
    EXPECT_EQ(v.scrollY, lh);
    ui::textviewMouseDown(v, geo.up.x + 8, geo.up.y + 8, g); // up arrow: back
    ui::textviewMouseUp(v);
    EXPECT_EQ(v.scrollY, 0);

    // Trough below the thumb: a page down; holding it repeats until the thumb reaches the pointer.
    const int troughBottom = geo.trough.y + geo.trough.h - 1;
    ui::textviewMouseDown(v, geo.trough.x + 8, troughBottom, g);
    EXPECT_EQ(v.scrollY, geo.visibleLines * lh);
    for (int i = 0; i < 20; ++i)
        ui::textviewRepeat(v, g);
    ui::textviewMouseUp(v);
    EXPECT_EQ(v.scrollY, geo.maxTop * lh);

    // Dragging the thumb to the top of the trough and past it scrolls to the start.
    const ui::TextviewGeometry atEnd = ui::textviewGeometry(v, g);
    ui::textviewMouseDown(v, atEnd.thumb.x + 8, atEnd.thumb.y + 2, g);
    ui::textviewMouseMove(v, atEnd.thumb.x + 8, atEnd.trough.y - 50, g);
    EXPECT_EQ(v.scrollY, 0);
    ui::textviewMouseMove(v, atEnd.thumb.x + 8, atEnd.trough.y + atEnd.trough.h / 2, g);
    const int middle = v.scrollY / lh;
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, geo.maxTop);
    ui::textviewMouseUp(v);
    ui::textviewMouseMove(v, atEnd.thumb.x + 8, 0, g); // released: the thumb stays put
    EXPECT_EQ(v.scrollY, middle * lh);
}

TEST(UiTextview, MouseSelectionIsExtractedForCopyAndTextIsNeverEdited) {
    ui::Control v = numberedLines();
    ui::AtlasFonts& g = fonts();
    const ui::TextviewGeometry geo = ui::textviewGeometry(v, g);
    const std::string before = v.text;

    // From the very start of the first line to beyond the end of the second.
    ui::textviewMouseDown(v, geo.textLeft, geo.textTop + 1, g);
    ui::textviewMouseMove(v, geo.text.x + geo.text.w - 1, geo.textTop + geo.lineHeight + 1, g);
    ui::textviewMouseUp(v);
    EXPECT_EQ(ui::textviewSelection(v), "line 1\r\nline 2");

    // Scrolled down by three lines, the first row shown is "line 4".
    v.scrollY = 3 * geo.lineHeight;
    const int four = g.advance(ui::fontKey(v.font), "line ");
    ui::textviewMouseDown(v, geo.textLeft + four, geo.textTop + 1, g);
    ui::textviewMouseMove(v, geo.text.x + geo.text.w - 1, geo.textTop + 1, g);
    EXPECT_EQ(ui::textviewSelection(v), "4");

    EXPECT_TRUE(ui::textviewKey(v, Key::selectAll, false, g));
    EXPECT_EQ(ui::textviewSelection(v), before);
    for (Key k : {Key::backspace, Key::del, Key::enter, Key::paste, Key::space})
        EXPECT_FALSE(ui::textviewKey(v, k, false, g));
    EXPECT_EQ(v.text, before);
}

TEST(UiTextview, BlankRunWiderThanTheBoxAddsNoEmptyLines) {
    ui::Control v;
    v.kind = ui::Kind::textview;
    v.rect = {0, 0, 200, 100};
    v.font = ui::Font{"Arial", 8.25, false, false};
    v.text = "GOALS" + std::string(192, ' ') + "\r\nnext line\r\n";
    ui::textviewGeometry(v, fonts());
    const auto& lines = v.cache->lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(v.text.substr(lines[0].begin, lines[0].end - lines[0].begin), "GOALS");
    EXPECT_EQ(v.text.substr(lines[1].begin, lines[1].end - lines[1].begin), "next line");
}

} // namespace
