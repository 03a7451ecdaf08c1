#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fonts.h"
#include "ui/text.h"

namespace {

ui::AtlasFonts& fonts() {
    static ui::AtlasFonts g = testing_support::gameFonts();
    return g;
}

// Every character one pixel wide, so box widths read as character counts.
int perChar(std::string_view s) {
    return static_cast<int>(s.size());
}

std::vector<std::string> drawn(std::string_view text, const std::vector<ui::TextLine>& lines) {
    std::vector<std::string> out;
    for (const ui::TextLine& l : lines)
        out.emplace_back(text.substr(l.begin, l.end - l.begin));
    return out;
}

struct WrapCase {
    const char* name;
    std::string text;
    int width;
    std::vector<std::string> lines;
    bool cutLongWords = true;
};

TEST(UiWrap, GreedyWrapKeepsBlankRunsWithTheirWordAndCutsLongWords) {
    const WrapCase cases[] = {
        {"fits on one line", "aaa bbb", 7, {"aaa bbb"}},
        {"breaks at the blank", "aaa bbb", 6, {"aaa", "bbb"}},
        {"blank run never makes a line of its own", "aa     bb", 4, {"aa", "bb"}},
        {"blank run counts before the next word", "aa     bb", 8, {"aa", "bb"}},
        {"blank run drawn between words that fit", "aa     bb", 9, {"aa     bb"}},
        {"blanks wider than the box hang at the line end",
         "aa" + std::string(30, ' ') + "b",
         5,
         {"aa", "b"}},
        {"long word is cut at the box edge", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"long word first moves to a new line", "xy abcdefghij", 4, {"xy", "abcd", "efgh", "ij"}},
        {"CR LF breaks the line", "ab\r\ncd", 10, {"ab", "cd"}},
        {"empty paragraph is an empty line", "ab\r\n\r\ncd", 10, {"ab", "", "cd"}},
        {"closing line break leaves an empty last line", "ab\r\n", 10, {"ab", ""}},
        {"lone LF breaks too", "ab\ncd", 10, {"ab", "cd"}},
        {"leading blanks indent the first line", "  ab cd", 5, {"  ab", "cd"}},
        {"empty text is one empty line", "", 10, {""}},
        {"zero width still advances a character a line", "abc", 0, {"a", "b", "c"}},
        {"uncut long word stays whole on its own line",
         "xy abcdefghij kl",
         4,
         {"xy", "abcdefghij", "kl"},
         false},
        {"uncut long word after an indent moves down",
         "  abcdefghij",
         4,
         {"", "abcdefghij"},
         false},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = ui::wrapText(c.text, c.width, perChar, c.cutLongWords);
        EXPECT_EQ(drawn(c.text, lines), c.lines);
        // Lines tile the text without gaps and report the width of what they draw.
        int expectBegin = 0;
        for (const ui::TextLine& l : lines) {
            EXPECT_EQ(l.begin, expectBegin);
            EXPECT_EQ(l.width, l.end - l.begin);
            expectBegin = l.next;
        }
        EXPECT_EQ(lines.back().next, static_cast<int>(c.text.size()));
    }
}

TEST(UiWrap, LineKnowsWhereItsTrailingBlanksAndBreakEnd) {
    const std::string text = "aa  bb\r\ncc";
    const auto lines = ui::wrapText(text, 3, perChar);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].end, 2);  // "aa", the two blanks not drawn
    EXPECT_EQ(lines[0].next, 4); // but they belong to this line
    EXPECT_EQ(lines[1].end, 6);
    EXPECT_EQ(lines[1].next, 8); // past the CR LF
    EXPECT_EQ(lines[2].begin, 8);
}

TEST(UiWrap, StatisticsTitlesLandOnTheirEightRowsWithTheRealFont) {
    const std::string caption =
        "Beginning Balance     Insurance Coverage Parking Income          Collisions - "
        "Uninsured Tickets - No Registration   Customer Bus Fares           Customer Complaints"
        "        Ending Balance";
    ui::Font arial9Bold{"Arial", 9, true, false};
    const ui::FontKey key = ui::fontKey(arial9Bold);
    ASSERT_EQ(key.pixels, 12);
    ASSERT_TRUE(fonts().has(key));
    const auto lines = ui::wrapText(caption, 146, fonts(), key);
    const std::vector<std::string> expected{"Beginning Balance",
                                            "Insurance Coverage",
                                            "Parking Income",
                                            "Collisions - Uninsured",
                                            "Tickets - No Registration",
                                            "Customer Bus Fares",
                                            "Customer Complaints",
                                            "Ending Balance"};
    EXPECT_EQ(drawn(caption, lines), expected);
    for (const ui::TextLine& l : lines)
        EXPECT_LE(l.width, 146);
}

TEST(UiWrap, AlignmentPlacesEachLineInItsBox) {
    struct Case {
        ui::Align align;
        int box, line, x;
    };
    const Case cases[] = {
        {ui::Align::left, 100, 40, 0},   {ui::Align::centre, 100, 40, 30},
        {ui::Align::right, 100, 40, 60}, {ui::Align::centre, 101, 40, 30},
        {ui::Align::right, 78, 78, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::alignedX(c.align, c.box, c.line), c.x);
}

TEST(UiFonts, PointSizesBecomePixelsAt96PerInch) {
    const std::pair<double, int> cases[] = {{9, 12},     {9.75, 13},  {11.25, 15}, {12, 16},
                                            {15.75, 21}, {20.25, 27}, {8.25, 11}};
    for (auto [pt, px] : cases)
        EXPECT_EQ(ui::pointsToPixels(pt), px) << pt;
    EXPECT_EQ(ui::fontKey(ui::Font{}).pixels, 11); // the default font
}

TEST(UiFonts, AdvancesAddUpWithoutKerningAndRenderingCoversThem) {
    ui::AtlasFonts& g = fonts();
    const ui::FontKey f = ui::fontKey(ui::Font{"Arial", 12, true, true});
    // "AV" is a classic kerning pair; label measuring must not tighten it.
    EXPECT_EQ(g.advance(f, "AV"), g.advance(f, "A") + g.advance(f, "V"));
    const ui::Coverage c = g.render(f, "Start");
    EXPECT_GE(c.width, g.advance(f, "Start"));
    EXPECT_GE(c.height, g.lineHeight(f));
    int full = 0;
    for (uint8_t a : c.alpha)
        full += a == 255;
    EXPECT_GT(full, 10); // solid stems, not a blank image
}

} // namespace

namespace {

struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
};

// Where a rendered line puts ink, relative to the top-left corner of its line box.
Ink inkOf(const ui::Coverage& c) {
    Ink ink;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            if (c.at(x, y) >= 128) {
                ink.left = std::min(ink.left, x - c.originX);
                ink.right = std::max(ink.right, x - c.originX + 1);
                ink.top = std::min(ink.top, y - c.originY);
                ink.bottom = std::max(ink.bottom, y - c.originY + 1);
            }
    return ink;
}

struct ScaledLineCase {
    ui::Font font;
    const char* text;
};

// Captions that sit tight in their boxes: the clock panel's title, whose last letter touches the
// panel's edge at 1x, the end-of-day title, whose descenders reach the day menu's first button,
// a ledger row, a button.
const ScaledLineCase kScaledLineCases[] = {
    {{"Arial", 9, true, false}, "Locations"},
    {{"Times New Roman", 20.25, true, true}, "Day 1. Do You Want To"},
    {{"Arial", 9, true, false}, "Tickets - No Registration"},
    {{"Arial", 12, true, true}, "Start A New Day"},
};

TEST(UiFonts, ALineAtAnyScaleStaysWithinKTimesItsPlaceAt1x) {
    ui::AtlasFonts& g = fonts();
    for (const ScaledLineCase& c : kScaledLineCases) {
        const ui::FontKey f = ui::fontKey(c.font);
        const Ink one = inkOf(ui::renderScaled(g, f, c.text, 1));
        // Letters standing on the baseline show where it lies.
        const Ink flat = inkOf(ui::renderScaled(g, f, "HIL", 1));
        for (int k = 2; k <= 4; ++k) {
            SCOPED_TRACE(::testing::Message() << c.text << " at " << k);
            const Ink big = inkOf(ui::renderScaled(g, f, c.text, k));
            // No further right than k times the 1x ink, to within a pixel of the 1x size, so a
            // caption that fits its box at 1x is not cut at k.
            EXPECT_LE(big.right, k * one.right + k - 1);
            EXPECT_GE(big.left, k * one.left - (k - 1));
            // The baseline k times as deep as at 1x, so descenders reach as far down.
            EXPECT_EQ(inkOf(ui::renderScaled(g, f, "HIL", k)).bottom, k * flat.bottom);
            EXPECT_NEAR(big.bottom, k * one.bottom, k - 1);
        }
    }
}

} // namespace
