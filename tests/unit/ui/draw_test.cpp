/*
 * Paints controls and a message box into in-memory bitmaps and checks the pixels that result. Most
 * tests fill a bitmap with one background colour, draw, and compare against a copy or a reference
 * drawing that lacks the text. The bounding box of the differences is then the ink, which the
 * counting helpers examine for colour. Tests of caching draw the same control repeatedly and watch
 * counters kept in its cache and in the fonts. The cache travels with the control from draw to
 * draw, so the order of draws within a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "render/bitmap.h"
#include "support/fonts.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "ui/text.h"

namespace {

using render::Bitmap;
using render::Rect;
using render::Rgb;

// Built on the first call and shared by the tests in this file. Its render counter keeps growing
// across them, so a test has to take a reading first and compare with that, not with a fixed
// number.
ui::AtlasFonts& fonts() {
    static ui::AtlasFonts g = testing_support::gameFonts();
    return g;
}

constexpr Rgb kGold{200, 160, 40};
// A clip far larger than any bitmap here, for draws that should lose nothing to clipping.
const Rect kAll{0, 0, 1 << 20, 1 << 20};

// The bounding box of the pixels that differ between two pictures of the same size.
Rect changed(const Bitmap& a, const Bitmap& b) {
    // The minimum starts past the far edge and the maximum at -1, so the first differing pixel
    // sets all four. Differences at (3, 4) and (7, 4) give {3, 4, 5, 1}.
    int x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.at(x, y) == b.at(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // x1 still at -1 means that no pixel differed. Callers that need ink check the width before
    // using the box.
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Edges may touch: the right and bottom sums are exclusive, so a rect lies within itself.
bool within(Rect inner, Rect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// Pixels at least half-way from white towards black in every channel: text ink.
int dark(const Bitmap& b, Rect r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) {
            const Rgb p = b.at(x, y);
            // Red may go up to 159 while green and blue stop at 127, so reddish ink counts too.
            // kGold, with red 200, does not. The rect is not clipped, so it must lie inside the
            // bitmap.
            n += p.r < 160 && p.g < 128 && p.b < 128;
        }
    return n;
}

int count(const Bitmap& b, Rect r, Rgb c) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            n += b.at(x, y) == c;
    return n;
}

ui::Control label(const std::string& text, Rect rect) {
    ui::Control c;
    c.kind = ui::Kind::label;
    c.rect = rect;
    c.text = text;
    c.font = ui::Font{"Arial", 9, true, false};
    return c;
}

TEST(UiDraw, LabelBlendsOnlyItsTextInsideItsRectInItsColour) {
    Bitmap frame(80, 40, kGold);
    const Bitmap before = frame;
    ui::Control c = label("Hi there", {10, 5, 60, 30});
    c.fore = ui::kRed;
    ui::drawControl(frame, kAll, 10, 5, c, fonts(), false);
    const Rect ink = changed(before, frame);
    ASSERT_GT(ink.w, 0);
    EXPECT_TRUE(within(ink, {10, 5, 60, 30}));
    EXPECT_LE(ink.x, 10 + 2);                               // left-aligned
    EXPECT_GT(count(frame, ink, ui::kRed), 10);             // solid stems in the label colour
    // More than a third of the ink's bounding box must still be background, which fails if the
    // label fills a box behind its letters.
    EXPECT_GT(count(frame, ink, kGold), ink.w * ink.h / 3); // the background shows through
}

TEST(UiDraw, LabelIsClippedAndWrapsOntoFurtherLines) {
    Bitmap frame(80, 60, kGold);
    const Bitmap before = frame;
    ui::Control c = label("Parking Income", {0, 0, 60, 60});
    ui::drawControl(frame, {0, 0, 80, 10}, 0, 0, c, fonts(), false);
    EXPECT_TRUE(within(changed(before, frame), {0, 0, 80, 10}));

    Bitmap full(80, 60, kGold);
    // The same control, already drawn once under a 10-pixel-high clip, must now show all its text,
    // so nothing it keeps from that draw may be cut to the clip.
    ui::drawControl(full, kAll, 0, 0, c, fonts(), false);
    const Rect ink = changed(before, full);
    EXPECT_GT(ink.h, fonts().lineHeight(ui::fontKey(c.font))); // "Income" on a second line
    EXPECT_LE(ink.w, 60);
}

TEST(UiDraw, BorderedValueIsFramedAndItsTextRightAligned) {
    Bitmap frame(100, 20, kGold);
    ui::Control c = label("$-35", {10, 2, 78, 15});
    c.border = true;
    c.align = ui::Align::right;
    ui::drawControl(frame, kAll, 10, 2, c, fonts(), false);
    // The frame lies inside the rect: columns 10 to 10 + 78 - 1 = 87, rows 2 to 2 + 15 - 1 = 16.
    for (int x = 10; x < 88; ++x) {
        EXPECT_EQ(frame.at(x, 2), render::kBlack) << x;
        EXPECT_EQ(frame.at(x, 16), render::kBlack) << x;
    }
    for (int y = 2; y < 17; ++y) {
        EXPECT_EQ(frame.at(10, y), render::kBlack) << y;
        EXPECT_EQ(frame.at(87, y), render::kBlack) << y;
    }
    // The text: inside the frame, ending a few pixels short of its right side.
    Bitmap inner = frame;
    // Wiping the interior, one pixel in on each side (78 - 2 by 15 - 2), leaves a copy that
    // differs from the frame only by the text.
    inner.fillRect({11, 3, 76, 13}, kGold);
    const Rect ink = changed(inner, frame);
    ASSERT_GT(ink.w, 0);
    EXPECT_TRUE(within(ink, {11, 3, 76, 13}));
    EXPECT_GE(ink.x + ink.w, 87 - 6);
    EXPECT_GT(ink.x, 50);
}

TEST(UiDraw, UnchangedTextIsNotRenderedAgainButNewTextOrFontIs) {
    Bitmap frame(120, 40, kGold);
    ui::Control c = label("Ending Balance", {0, 0, 120, 40});
    ui::drawControl(frame, kAll, 0, 0, c, fonts(), false);
    // Fatal on failure, because the next line reads through the cache.
    ASSERT_TRUE(c.cache);
    const long renders = c.cache->renders, layouts = c.cache->layouts;
    const long glyphRenders = fonts().renders();
    // Both the control's own counters and the fonts' shared one must stand still through these
    // repeats.
    for (int i = 0; i < 5; ++i)
        ui::drawControl(frame, kAll, 0, 0, c, fonts(), false);
    c.fore = ui::kBlue; // colour is applied when blending, not baked into the cache
    ui::drawControl(frame, kAll, 0, 0, c, fonts(), false);
    EXPECT_EQ(c.cache->renders, renders);
    EXPECT_EQ(c.cache->layouts, layouts);
    EXPECT_EQ(fonts().renders(), glyphRenders);
    EXPECT_GT(count(frame, {0, 0, 120, 40}, ui::kBlue), 10);

    c.text = "Beginning Balance";
    ui::drawControl(frame, kAll, 0, 0, c, fonts(), false);
    // Only growth is required, so the test does not fix how many renders one text takes.
    EXPECT_GT(c.cache->renders, renders);
    const long afterText = c.cache->renders;
    // The text stays the same here, so the font size alone has to invalidate the cache.
    c.font.points = 12;
    ui::drawControl(frame, kAll, 0, 0, c, fonts(), false);
    EXPECT_GT(c.cache->renders, afterText);
}

ui::Control button(const std::string& text, Rect rect) {
    ui::Control c;
    c.kind = ui::Kind::button;
    c.rect = rect;
    c.text = text;
    c.font = ui::Font{"Arial", 12, true, true};
    c.back = ui::kLightOrange;
    return c;
}

TEST(UiDraw, ButtonBevelCentredCaptionPressedAndDisabledLooks) {
    Bitmap frame(200, 40, kGold);
    ui::Control c = button("Start A New Day", {5, 5, 190, 30});
    ui::drawControl(frame, kAll, 5, 5, c, fonts(), false);
    EXPECT_EQ(frame.at(5, 5), render::kWhite);    // raised: light top-left
    EXPECT_EQ(frame.at(194, 34), render::kBlack); // dark bottom-right
    EXPECT_EQ(frame.at(8, 20), ui::kLightOrange); // face
    // A button with the same rect and no caption has the same bevel and face, so comparing the two
    // pictures isolates the caption.
    Bitmap face(200, 40, kGold);
    ui::Control blank = button("", c.rect);
    ui::drawControl(face, kAll, 5, 5, blank, fonts(), false);
    const Rect ink = changed(face, frame);
    // Margins between the ink and the button's edges. Ink from x = 30 with width 140 would give 25
    // on the left and 195 - 170 = 25 on the right.
    const int left = ink.x - 5, right = 5 + 190 - (ink.x + ink.w);
    const int top = ink.y - 5, bottom = 5 + 30 - (ink.y + ink.h);
    EXPECT_LE(std::abs(left - right), 3) << left << " " << right;
    EXPECT_LE(std::abs(top - bottom), 4) << top << " " << bottom;
    EXPECT_GT(count(frame, ink, render::kBlack), 10);

    c.pressed = true;
    ui::drawControl(frame, kAll, 5, 5, c, fonts(), false);
    EXPECT_EQ(frame.at(5, 5), render::kBlack); // pushed in: dark ring all round
    EXPECT_EQ(frame.at(6, 6), ui::kShadow);

    // Focused, the button Enter presses: a black frame round the bevel, the dotted ring inside.
    c.pressed = false;
    ui::drawControl(frame, kAll, 5, 5, c, fonts(), true);
    EXPECT_EQ(frame.at(5, 5), render::kBlack);
    EXPECT_EQ(frame.at(194, 5), render::kBlack);
    EXPECT_EQ(frame.at(6, 6), render::kWhite);                   // the bevel, one pixel in
    // The ring's top row lies four pixels in from the edge: x from 9 to 190 is 182 pixels, half of
    // them black.
    EXPECT_EQ(count(frame, {9, 9, 182, 1}, render::kBlack), 91); // every other pixel
    // Drawn over the focused picture, so the repaint must also remove the black frame and the
    // dots.
    ui::drawControl(frame, kAll, 5, 5, c, fonts(), false);
    EXPECT_EQ(frame.at(5, 5), render::kWhite);
    EXPECT_EQ(count(frame, {9, 9, 182, 1}, render::kBlack), 0);

    c.enabled = false;
    ui::drawControl(frame, kAll, 5, 5, c, fonts(), true); // a greyed button takes no focus
    EXPECT_EQ(frame.at(5, 5), render::kWhite);
    // Three pixels in from each edge, which leaves out the bevel's black lines but takes in the
    // row where the focus ring would be. A zero count rules out both the ring and a black caption.
    EXPECT_EQ(count(frame, {8, 8, 184, 24}, render::kBlack), 0); // greyed caption
    EXPECT_GT(count(frame, {8, 8, 184, 24}, ui::kShadow), 10);
}

TEST(UiDraw, LongButtonCaptionWrapsOntoTwoCentredLines) {
    Bitmap frame(200, 70, kGold);
    ui::Control c = button("Start A New Business (Close current location )", {5, 5, 190, 60});
    ui::drawControl(frame, kAll, 5, 5, c, fonts(), false);
    ASSERT_TRUE(c.cache);
    // Lines are byte ranges into the control's text, with an exclusive end. The first ends at 20
    // and the second begins at 21, so the blank at the break is in neither string.
    ASSERT_EQ(c.cache->lines.size(), 2u);
    const std::string& t = c.text;
    const auto& l = c.cache->lines;
    EXPECT_EQ(t.substr(l[0].begin, l[0].end - l[0].begin), "Start A New Business");
    EXPECT_EQ(t.substr(l[1].begin, l[1].end - l[1].begin), "(Close current location )");
}

TEST(UiDraw, EntryShowsItsTextRightAlignedInASunkenWhiteField) {
    Bitmap frame(120, 30, kGold);
    ui::Control c;
    c.kind = ui::Kind::entry;
    c.rect = {0, 0, 106, 22};
    c.text = "25";
    c.font = ui::Font{"Arial", 9, true, false};
    c.back = render::kWhite;
    c.align = ui::Align::right;
    c.maxLength = 7;
    // The position comes from the x and y arguments: the rect starts at 0, 0, yet the field's
    // corner lands on 4, 4. The rect supplies the size.
    ui::drawControl(frame, kAll, 4, 4, c, fonts(), false);
    EXPECT_EQ(frame.at(4, 4), ui::kShadow);    // outer ring
    EXPECT_EQ(frame.at(5, 5), render::kBlack); // inner ring
    EXPECT_EQ(frame.at(4 + 105, 4 + 21), render::kWhite);
    EXPECT_EQ(frame.at(4 + 104, 4 + 20), ui::kButtonFace);
    Bitmap field(120, 30, kGold);
    ui::Control empty = c;
    empty.text.clear();
    // The copy brought the cache along; dropping it makes the empty field start afresh.
    empty.cache.reset();
    ui::drawControl(field, kAll, 4, 4, empty, fonts(), false);
    const Rect ink = changed(field, frame);
    EXPECT_GT(ink.x, 4 + 60);
    // The field's right edge is 4 + 106 = 110, so the ink must end between 102 and 108, clear of
    // the two border rings.
    EXPECT_GE(ink.x + ink.w, 4 + 106 - 8);
    EXPECT_LE(ink.x + ink.w, 4 + 106 - 2);

    // Focused with a selection: highlighted; with none: a caret.
    c.anchor = 0;
    c.caret = 2;
    ui::drawControl(frame, kAll, 4, 4, c, fonts(), true);
    EXPECT_GT(count(frame, {6, 6, 102, 18}, ui::kHighlight), 20);
    // Anchor equal to caret is an empty selection. This draw is also unfocused, and it has to
    // paint over the earlier highlight.
    c.anchor = 2;
    ui::drawControl(frame, kAll, 4, 4, c, fonts(), false);
    EXPECT_EQ(count(frame, {6, 6, 102, 18}, ui::kHighlight), 0);
}

TEST(UiDraw, SunkenBorderUsesTheClassicFourColours) {
    Bitmap frame(12, 12, kGold);
    // The rings cover coordinates 1 to 10 and 2 to 9. Sampling at 5 keeps clear of the corners,
    // where light and dark sides meet.
    ui::drawSunkenBorder(frame, {1, 1, 10, 10});
    EXPECT_EQ(frame.at(5, 1), ui::kShadow);     // outer top
    EXPECT_EQ(frame.at(1, 5), ui::kShadow);     // outer left
    EXPECT_EQ(frame.at(5, 10), render::kWhite); // outer bottom
    EXPECT_EQ(frame.at(10, 5), render::kWhite); // outer right
    EXPECT_EQ(frame.at(5, 2), render::kBlack);  // inner top
    EXPECT_EQ(frame.at(2, 5), render::kBlack);  // inner left
    EXPECT_EQ(frame.at(5, 9), ui::kButtonFace); // inner bottom
    EXPECT_EQ(frame.at(9, 5), ui::kButtonFace); // inner right
    EXPECT_EQ(frame.at(5, 5), kGold);           // the inside is left alone
    EXPECT_EQ(frame.at(0, 0), kGold);
}

TEST(UiDraw, TextViewDrawsItsLinesAndScrollBar) {
    Bitmap frame(200, 100, render::kBlack);
    ui::Control v;
    v.kind = ui::Kind::textview;
    v.rect = {0, 0, 200, 100};
    v.font = ui::Font{"Arial", 8.25, false, false};
    v.fore = ui::kDarkRed;
    v.back = ui::kLightYellow;
    // More lines than the view can show, so there is something to scroll.
    for (int i = 0; i < 30; ++i)
        v.text += "Rules line\r\n";
    ui::drawControl(frame, kAll, 0, 0, v, fonts(), false);
    EXPECT_GT(count(frame, {2, 2, 180, 96}, ui::kLightYellow), 5000);
    EXPECT_GT(dark(frame, {2, 2, 180, 96}), 40);                     // dark red text on the yellow
    // The bar takes the 16 columns from 182 to 197, inside a two-pixel border on the right.
    EXPECT_GT(count(frame, {182, 2, 16, 96}, ui::kButtonFace), 100); // the bar
    EXPECT_EQ(count(frame, {182, 2, 16, 96}, ui::kLightYellow), 0);
}

TEST(UiDraw, TextViewPictureIsKeptUntilItsScrollOrSelectionChanges) {
    ui::Control v;
    v.kind = ui::Kind::textview;
    v.rect = {0, 0, 200, 100};
    v.font = ui::Font{"Arial", 8.25, false, false};
    v.back = ui::kLightYellow;
    for (int i = 0; i < 30; ++i)
        v.text += "line " + std::to_string(i) + "\r\n";
    Bitmap first(220, 120, kGold);
    ui::drawControl(first, kAll, 10, 10, v, fonts(), false);
    const long draws = v.cache->viewDraws;

    // Unchanged: the frame gets the same picture, clipped as asked, without redrawing it.
    Bitmap again(220, 120, kGold);
    ui::drawControl(again, {0, 0, 110, 120}, 10, 10, v, fonts(), false);
    EXPECT_EQ(v.cache->viewDraws, draws);
    EXPECT_TRUE(within(changed(Bitmap(220, 120, kGold), again), {10, 10, 100, 100}));
    // The clip ends at x = 110, so that is the first column where one picture has the view and the
    // other still has the background.
    EXPECT_EQ(changed(first, again).x, 110); // left of the clip both agree

    struct Change {
        const char* name;
        // A plain function pointer, so the lambdas below cannot capture anything and work only on
        // the control they are given.
        void (*apply)(ui::Control&);
    };
    const Change changes[] = {
        {"selected", [](ui::Control& c) { c.anchor = 3; }},
        {"arrow held", [](ui::Control& c) { c.drag = ui::Drag::lineDown; }},
        {"scrolled", [](ui::Control& c) { c.scrollY += 100; }},
        {"new text", [](ui::Control& c) { c.text = "other\r\n" + c.text; }},
    };
    // The changes pile up on one control: the new text is drawn with the selection, held arrow and
    // scroll offset still set. The counter is therefore read again on each turn, and each change
    // must cost exactly one redraw.
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.name);
        const Bitmap before = again;
        const long n = v.cache->viewDraws;
        ch.apply(v);
        ui::drawControl(again, kAll, 10, 10, v, fonts(), false);
        EXPECT_EQ(v.cache->viewDraws, n + 1);
        EXPECT_GT(changed(before, again).w, 0);
    }
}

TEST(UiMessage, BoxIsCentredSizedToItsTextAndNotRenderedAgain) {
    ui::AtlasFonts& g = fonts();
    const std::string one = "Coverage cannot exceed $100";
    const std::string two = one + "\r\nPlease enter a smaller amount";
    const std::string wide = std::string(60, 'W');
    const Rect a = ui::messageBoxRect(one, g);
    EXPECT_EQ(a.x, (640 - a.w) / 2);
    EXPECT_EQ(a.y, (480 - a.h) / 2);
    // One line break makes the box taller by exactly one line of the default font.
    EXPECT_EQ(ui::messageBoxRect(two, g).h, a.h + g.lineHeight(ui::fontKey(ui::Font{})));
    EXPECT_GT(ui::messageBoxRect(wide, g).w, a.w);
    const Rect ok = ui::messageOkRect(two, g);
    EXPECT_TRUE(within(ok, ui::messageBoxRect(two, g)));

    // The box is centred in 640 by 480, so the bitmap has that size.
    Bitmap frame(640, 480, kGold);
    ui::drawMessageBox(frame, two, g, false);
    const Rect box = ui::messageBoxRect(two, g);
    EXPECT_TRUE(within(changed(Bitmap(640, 480, kGold), frame), box));
    const Rgb title = frame.at(box.x + 5, box.y + 5);
    EXPECT_GT(title.b, title.r + 50);                                           // blue title bar
    EXPECT_GT(count(frame, {box.x + 3, box.y + 3, 60, 18}, render::kWhite), 0); // white title
    // From below the title bar down to the top of the OK button, so neither title nor caption
    // counts as message text.
    EXPECT_GT(dark(frame, {box.x + 3, box.y + 25, box.w - 6, ok.y - box.y - 25}), 40); // text
    EXPECT_EQ(frame.at(ok.x, ok.y), render::kBlack); // the default button's ring

    // Read after the first draw, which may render glyphs. Switching the last argument on and off
    // must then need no new ones.
    const long renders = g.renders();
    ui::drawMessageBox(frame, two, g, true);
    ui::drawMessageBox(frame, two, g, false);
    EXPECT_EQ(g.renders(), renders);
}

} // namespace
