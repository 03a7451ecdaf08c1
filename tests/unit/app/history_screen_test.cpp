// The history view's chart: one line per location in the journal's order, a round scale that
// holds every balance and $0, and lines drawn at the frame's own scale.

#include <gtest/gtest.h>

#include <vector>

#include "app/history_screen.h"
#include "support/fixture.h"
#include "support/fonts.h"

namespace {

using journal::DayEntry;

// Builds an entry that differs from the others only in location and ending balance. The date and
// day number stay constant, so the tests depend on an entry's place in the vector, not on its own
// date.
DayEntry day(int location, int ending) {
    DayEntry e;
    e.when = "2024-05-01 20:00:00";
    e.location = location;
    e.day = 1;
    e.figures.endingBalance = ending;
    return e;
}

TEST(HistoryChart, OneLinePerLocationInTheOrderOfTheDays) {
    const std::vector<DayEntry> days{day(1, 300), day(1, 420), day(2, 250), day(1, 200)};
    const std::vector<app::ChartLine> lines = app::chartLines(days);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].location, 1);
    // A point's first number is the entry's 1-based place in the whole journal, not within its
    // location: the third day belongs to location 2, so location 1 goes from 2 to 4.
    EXPECT_EQ(lines[0].points,
              (std::vector<std::pair<int, int32_t>>{{1, 300}, {2, 420}, {4, 200}}));
    EXPECT_EQ(lines[1].location, 2);
    EXPECT_EQ(lines[1].points, (std::vector<std::pair<int, int32_t>>{{3, 250}}));
    EXPECT_TRUE(app::chartLines({}).empty());
}

TEST(HistoryChart, ARoundScaleHoldingEveryBalanceAndNothing) {
    struct Case {
        std::vector<int> endings;
        int64_t low, high, step;
    };
    // The range takes in $0 and ends on multiples of the step: 305 and 1340 give 0 to 1500 by 500,
    // -35 and 180 give -100 to 200 by 100. With no days it still spans 0 to 100. The extreme
    // 32-bit balances need bounds of 4,000,000,000 either way, which is why these fields are
    // int64_t.
    const Case cases[] = {
        {{}, 0, 100, 50},
        {{200}, 0, 200, 50},
        {{305, 1340}, 0, 1500, 500},
        {{-35, 180}, -100, 200, 100},
        {{-50005, 200}, -60000, 20000, 20000},
        {{2147483647, -2147483647 - 1}, -4000000000LL, 4000000000LL, 2000000000},
    };
    for (const Case& c : cases) {
        std::vector<DayEntry> days;
        for (int e : c.endings)
            days.push_back(day(1, e));
        const app::ChartScale s = app::chartScale(days);
        EXPECT_EQ(s.low, c.low);
        EXPECT_EQ(s.high, c.high);
        EXPECT_EQ(s.step, c.step);
        for (int e : c.endings) {
            // The edges count as inside, since a balance equal to the scale's top, such as 200 on
            // 0 to 200, is plotted right on the rectangle's edge.
            const app::PlotPoint p = app::plotPoint(1, 1, e, s);
            EXPECT_GE(p.y, app::kPlotRect.y);
            EXPECT_LE(p.y, app::kPlotRect.y + app::kPlotRect.h);
        }
    }
}

// Screen y grows downward, so the scale's low end sits at the rectangle's bottom edge and its high
// end at the top. The first and last days stand 8 in from the sides, with day 3 of 5 midway
// between them.
TEST(HistoryChart, DaysRunAcrossThePlotAndBalancesUpIt) {
    const app::ChartScale s{0, 1000, 250};
    const render::Rect p = app::kPlotRect;
    const app::PlotPoint first = app::plotPoint(1, 5, 0, s);
    const app::PlotPoint last = app::plotPoint(5, 5, 1000, s);
    EXPECT_DOUBLE_EQ(first.x, p.x + 8);
    EXPECT_DOUBLE_EQ(last.x, p.x + p.w - 8);
    EXPECT_DOUBLE_EQ(first.y, p.y + p.h);
    EXPECT_DOUBLE_EQ(last.y, p.y);
    EXPECT_DOUBLE_EQ(app::plotPoint(3, 5, 500, s).x, (first.x + last.x) / 2);
    EXPECT_DOUBLE_EQ(app::plotPoint(1, 1, 500, s).x, p.x + p.w / 2.0); // a single day
}

TEST(HistoryChart, LinesAreDrawnAtTheFramesOwnScale) {
    ui::AtlasFonts fonts = testing_support::gameFonts();
    const render::Sprites sprites = testing_support::makeTestSprites();
    const std::vector<DayEntry> days{day(1, 200), day(1, 850), day(1, 400), day(2, 700)};
    const render::Rgb first = app::lineColour(0), second = app::lineColour(1);
    // The pixel checks below tell the two lines apart by colour alone.
    ASSERT_FALSE(first == second);
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        render::Sprites art = sprites;
        art.backdrop = render::Bitmap(render::kFieldW * k, render::kFieldH * k, render::kWhite);
        render::Bitmap frame(render::kFieldW * k, render::kFieldH * k);
        app::drawHistory({frame, k}, render::kFieldRect, days, fonts, art);
        // Between the first two days the first location's line runs steeply up: its middle is
        // in the line's colour.
        const app::ChartScale s = app::chartScale(days);
        // plotPoint answers in field units, so its results are multiplied by k to find the frame's
        // pixels.
        const app::PlotPoint a = app::plotPoint(1, 4, 200, s), b = app::plotPoint(2, 4, 850, s);
        const int mx = static_cast<int>((a.x + b.x) / 2 * k),
                  my = static_cast<int>((a.y + b.y) / 2 * k);
        EXPECT_EQ(frame.at(mx, my), first);
        // Location 2 has a single day and so no segment; its point must still show in its colour.
        const app::PlotPoint d = app::plotPoint(4, 4, 700, s);
        EXPECT_EQ(frame.at(static_cast<int>(d.x * k), static_cast<int>(d.y * k)), second);
        if (k == 1) continue;
        // At 2x the slanting line's edge falls inside field pixels: some 2 x 2 blocks along it
        // are part line, part chart, which a 1x picture blown up never has.
        int mixed = 0;
        // 850 lies above 200 on the screen, so the rows run from b down to a.
        for (int y = static_cast<int>(b.y * k); y < static_cast<int>(a.y * k); y += 2)
            for (int x = static_cast<int>(a.x) * k; x < static_cast<int>(b.x) * k; x += 2) {
                int inLine = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        inLine += frame.at(x + dx, y + dy) == first;
                // One to three pixels in the line's colour make a mixed block; none or four make a
                // uniform one.
                mixed += inLine > 0 && inLine < 4;
            }
        EXPECT_GT(mixed, 10);
    }
}

} // namespace
