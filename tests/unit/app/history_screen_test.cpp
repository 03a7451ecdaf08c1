// The history view's chart: one business at a time, one line per location in the journal's
// order, a round scale that holds every balance and $0, lines drawn at the frame's own scale,
// a lone day marked, and the view drawn once for what it shows.

#include <gtest/gtest.h>

#include <vector>

#include "app/history_screen.h"
#include "support/fixture.h"
#include "support/fonts.h"
#include "ui/lines.h"

namespace {

using journal::DayEntry;

DayEntry day(int location, int ending, int business = 1) {
    DayEntry e;
    e.when = "2024-05-01 20:00:00";
    e.location = location;
    e.day = 1;
    e.figures.endingBalance = ending;
    e.business = business;
    return e;
}

struct View {
    ui::AtlasFonts fonts = testing_support::gameFonts();
    render::Sprites art = testing_support::makeTestSprites();
    int k;
    render::Bitmap frame;
    explicit View(int scale) : k(scale), frame(render::kFieldW * scale, render::kFieldH * scale) {
        art.backdrop = render::Bitmap(render::kFieldW * k, render::kFieldH * k, render::kWhite);
    }
    void draw(const std::vector<DayEntry>& days, size_t business) {
        app::drawHistory({frame, k}, render::kFieldRect, days, business, fonts, art);
    }
    render::Rgb at(app::PlotPoint p) const {
        return frame.at(static_cast<int>(p.x * k), static_cast<int>(p.y * k));
    }
};

bool same(const render::Bitmap& a, const render::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.at(x, y) == b.at(x, y))) return false;
    return true;
}

// The chart of `days` as drawHistory lays it out, its labels no wider than the usual ones.
app::ChartFrame frameOf(const std::vector<DayEntry>& days) {
    return app::chartFrame(app::chartScale(days), static_cast<int>(days.size()), 0);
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
    const Case cases[] = {
        {{}, 0, 100, 50},
        {{200}, 0, 200, 50},
        {{0, 0}, 0, 100, 50},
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
        // Every balance, an all-$0 line among them, lies inside the plot clear of its frame.
        const app::ChartFrame f = app::chartFrame(s, 1, 0);
        for (int e : c.endings) {
            const app::PlotPoint p = f.point(1, e);
            EXPECT_GT(p.y, f.plot.y + 4);
            EXPECT_LT(p.y, f.plot.y + f.plot.h - 4);
        }
    }
}

TEST(HistoryChart, DaysRunAcrossThePlotAndBalancesUpIt) {
    const app::ChartFrame f = app::chartFrame({0, 1000, 250}, 5, 0);
    const render::Rect p = app::kPlotRect;
    EXPECT_EQ(f.plot, p);
    const app::PlotPoint first = f.point(1, 0);
    const app::PlotPoint last = f.point(5, 1000);
    EXPECT_DOUBLE_EQ(first.x, p.x + 8);
    EXPECT_DOUBLE_EQ(last.x, p.x + p.w - 8);
    EXPECT_DOUBLE_EQ(first.y, p.y + p.h - 8);
    EXPECT_DOUBLE_EQ(last.y, p.y + 8);
    EXPECT_DOUBLE_EQ(f.point(3, 500).x, (first.x + last.x) / 2);
    EXPECT_DOUBLE_EQ(app::chartFrame({0, 1000, 250}, 1, 0).point(1, 500).x,
                     p.x + p.w / 2.0); // a single day
    // Labels wider than the room left of the plot push its left edge right, never out of the
    // view; its right edge stays.
    const app::ChartFrame wide = app::chartFrame({0, 1000, 250}, 5, 120);
    EXPECT_EQ(wide.plot.x, app::kHistoryRect.x + 8 + 120 + 6);
    EXPECT_EQ(wide.plot.x + wide.plot.w, p.x + p.w);
}

TEST(HistoryChart, RowSpansPaintWhatTheLineDrawerPaints) {
    struct Case {
        app::PlotPoint a, b;
        double width;
    };
    const Case cases[] = {
        {{110.2, 300.7}, {400.9, 390.1}, 1.5}, // gently down
        {{200.5, 290.0}, {203.2, 400.6}, 1.5}, // steep
        {{150.0, 350.0}, {500.0, 350.0}, 0.5}, // level
        {{300.3, 295.0}, {300.3, 380.0}, 1.5}, // upright
        {{250.4, 330.6}, {250.4, 330.6}, 7},   // a dot
        {{590.0, 280.0}, {120.0, 410.0}, 4},   // right to left, wide
    };
    for (int k : {1, 2, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "k " << k << " from " << c.a.x << "," << c.a.y);
            render::Bitmap spans(render::kFieldW * k, render::kFieldH * k, render::kWhite);
            render::Bitmap line = spans;
            const render::Rect clip{100, 285, 480, 120};
            app::spanLine({spans, k}, clip, c.a, c.b, c.width, render::kBlack);
            ui::drawLine({line, k}, clip, c.a.x, c.a.y, c.b.x, c.b.y, c.width, render::kBlack);
            int differ = 0;
            for (int y = 0; y < line.height(); ++y)
                for (int x = 0; x < line.width(); ++x)
                    differ += !(spans.at(x, y) == line.at(x, y));
            EXPECT_EQ(differ, 0);
        }
    }
}

TEST(HistoryChart, LinesAreDrawnAtTheFramesOwnScale) {
    const std::vector<DayEntry> days{day(1, 200), day(1, 850), day(1, 400), day(2, 700)};
    const render::Rgb first = app::lineColour(0), second = app::lineColour(1);
    ASSERT_FALSE(first == second);
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        View v(k);
        v.draw(days, 0);
        // Between the first two days the first location's line runs steeply up: its middle is
        // in the line's colour.
        const app::ChartFrame f = frameOf(days);
        const app::PlotPoint a = f.point(1, 200), b = f.point(2, 850);
        EXPECT_EQ(v.at({(a.x + b.x) / 2, (a.y + b.y) / 2}), first);
        // The second location's only day is a dot in its colour ringed in black.
        const app::PlotPoint d = f.point(4, 700);
        EXPECT_EQ(v.at(d), second);
        if (k == 1) continue;
        EXPECT_EQ(v.at({d.x + 3, d.y}), render::kBlack);
        EXPECT_EQ(v.at({d.x, d.y - 3}), render::kBlack);
        // At 2x the slanting line's edge falls inside field pixels: some 2 x 2 blocks along it
        // are part line, part chart, which a 1x picture blown up never has.
        int mixed = 0;
        for (int y = static_cast<int>(b.y * k); y < static_cast<int>(a.y * k); y += 2)
            for (int x = static_cast<int>(a.x) * k; x < static_cast<int>(b.x) * k; x += 2) {
                int inLine = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        inLine += v.frame.at(x + dx, y + dy) == first;
                mixed += inLine > 0 && inLine < 4;
            }
        EXPECT_GT(mixed, 10);
    }
}

TEST(HistoryChart, EachBusinessIsChartedApart) {
    // Business 1 ends at $678, then business 2 starts again at location 1 with $180.
    const std::vector<DayEntry> days{day(1, 500, 1), day(1, 678, 1), day(1, 180, 2),
                                     day(1, 260, 2)};
    const std::vector<DayEntry> first(days.begin(), days.begin() + 2);
    const std::vector<DayEntry> second(days.begin() + 2, days.end());
    View v(1);
    v.draw(days, 1);
    // The second business alone: its two days, the first line's colour between them, and the
    // old business's balances nowhere on its scale.
    const app::ChartFrame f2 = frameOf(second);
    const app::PlotPoint a = f2.point(1, 180), b = f2.point(2, 260);
    EXPECT_EQ(v.at({(a.x + b.x) / 2, (a.y + b.y) / 2}), app::lineColour(0));
    EXPECT_EQ(app::chartScale(second).high, 300);
    v.draw(days, 0);
    const app::ChartFrame f1 = frameOf(first);
    const app::PlotPoint c = f1.point(1, 500), d = f1.point(2, 678);
    EXPECT_EQ(v.at({(c.x + d.x) / 2, (c.y + d.y) / 2}), app::lineColour(0));
    // No line runs from the old business's last day down to the new one's first.
    const app::PlotPoint fall = f1.point(2, 400);
    EXPECT_FALSE(v.at(fall) == app::lineColour(0));
}

TEST(HistoryChart, ThousandsOfOneDayLocationsAreMarkedAndTheLegendKeepsToThePlot) {
    std::vector<DayEntry> days;
    for (int i = 0; i < 3000; ++i)
        days.push_back(day(i + 1, (i * 53) % 7000 - 1500));
    View v(2);
    v.draw(days, 0);
    const app::ChartFrame f = frameOf(days);
    // A lone day is a dot ringed in black; the last lies over the rest.
    const app::PlotPoint p = f.point(3000, days.back().figures.endingBalance);
    EXPECT_EQ(v.at(p), app::lineColour(2999));
    EXPECT_EQ(v.at({p.x + 3, p.y}), render::kBlack);
    // The legend's row, left of the plot, is the bare view: nothing of it reaches the labels.
    View empty(2);
    empty.draw({}, 0);
    for (int y = (f.plot.y - 14) * 2; y < f.plot.y * 2; ++y)
        for (int x = (app::kHistoryRect.x + 4) * 2; x < f.plot.x * 2; ++x)
            ASSERT_EQ(v.frame.at(x, y), empty.frame.at(x, y)) << x << "," << y;
}

TEST(HistoryPicture, DrawnOnceForWhatItShowsAndTheScale) {
    ui::AtlasFonts fonts = testing_support::gameFonts();
    render::Sprites art = testing_support::makeTestSprites();
    art.backdrop = render::Bitmap(render::kFieldW, render::kFieldH, render::kWhite);
    std::vector<DayEntry> days{day(1, 200), day(1, 850)};
    app::HistoryPicture picture;
    const auto shot = [&](journal::HistoryPage page) {
        render::Bitmap frame(render::kFieldW, render::kFieldH);
        picture.draw({frame, 1}, render::kFieldRect, days, page, fonts, art);
        return frame;
    };
    const render::Bitmap before = shot({0, 1});
    render::Bitmap direct(render::kFieldW, render::kFieldH);
    app::drawHistory({direct, 1}, render::kFieldRect, days, 0, fonts, art);
    EXPECT_TRUE(same(before, direct));
    // The same page of the same reading is not drawn again, whatever the days hold now...
    days[1].figures.endingBalance = -900;
    EXPECT_TRUE(same(shot({0, 1}), before));
    // ...and a new reading is.
    EXPECT_FALSE(same(shot({0, 2}), before));
}

} // namespace
