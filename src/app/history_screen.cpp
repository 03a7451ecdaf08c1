/*
 * Draws the history view: the figures of the last and the best day above a chart of the ending
 * balance, with one line for each location. drawHistory() paints the background and the text
 * blocks, then drawChart() gets its range from chartScale(), its lines from chartLines() and its
 * positions from plotPoint(). The chart numbers days by their place in the list, from 1, not by
 * the day stored in the entry. Nothing is kept here between calls, so the entries passed in decide
 * what is shown.
 */
#include "app/history_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "ledger/ledger.h"
#include "model/figures.h"
#include "model/layout.h"
#include "ui/lines.h"
#include "ui/text.h"

namespace app {

namespace {

using journal::DayEntry;
using render::Rect;
using render::Rgb;

constexpr ui::Font kTitleFont{"Times New Roman", 20.25, true, true};
constexpr ui::Font kHeadingFont{"Arial", 11.25, true, false};
constexpr ui::Font kFigureFont{"Arial", 9, true, false};
constexpr ui::Font kNoteFont{"Arial", 8.25, false, false};
constexpr Rgb kHeadingColour = ui::kRed;
constexpr Rgb kGridColour{200, 200, 170};

constexpr std::array<Rgb, 8> kLineColours{{{0, 0, 255},
                                           {200, 0, 0},
                                           {0, 140, 0},
                                           {150, 0, 150},
                                           {230, 120, 0},
                                           {0, 140, 140},
                                           {120, 70, 20},
                                           {0, 0, 0}}};

// Carries the canvas, clip and fonts through the drawing functions. Widths and heights are
// measured without the canvas scale k, which goes only to the rendering of the text, so the layout
// is the same at each scale.
struct Writer {
    ui::Canvas cv;
    Rect clip;
    ui::Fonts& fonts;

    int width(const ui::Font& f, const std::string& s) const {
        return fonts.advance(ui::fontKey(f), s);
    }
    int height(const ui::Font& f) const { return fonts.lineHeight(ui::fontKey(f)); }
    void at(const ui::Font& f, const std::string& s, int x, int y, Rgb colour) const {
        if (s.empty()) return;
        ui::drawText(cv, clip, fonts.renderCached(ui::fontKey(f), s, cv.k), x, y, colour);
    }
    void right(const ui::Font& f, const std::string& s, int rightEdge, int y, Rgb colour) const {
        at(f, s, rightEdge - width(f, s), y, colour);
    }
    // Half the width is rounded down: text 31 pixels wide starts 15 to the left of the middle.
    void centre(const ui::Font& f, const std::string& s, int middle, int y, Rgb colour) const {
        at(f, s, middle - width(f, s) / 2, y, colour);
    }
};

std::string place(const DayEntry& d) {
    return "Location " + ledger::number(d.location) + ", day " + ledger::number(d.day) + ": " +
           std::string(journal::endingName(d.ending));
}

// The eight figures as the statistics panel shows them: titles on the left, each value right
// aligned in its bordered box.
void drawFigures(const Writer& w, const DayEntry& d, int x, int y) {
    constexpr int kRow = 16, kValueX = 150, kValueW = 90;
    for (size_t i = 0; i < model::kFigures.size(); ++i) {
        const model::FigureRow& row = model::kFigures[i];
        const int ry = y + static_cast<int>(i) * kRow;
        w.at(kFigureFont, std::string(row.title), x, ry + 1, render::kBlack);
        // One pixel taller than the row, so that neighbours share a border line: with y at 100 the
        // first box covers 100 to 116 and the second starts at 116.
        const Rect box{x + kValueX, ry, kValueW, kRow + 1};
        ui::fillRect(w.cv, w.clip, box, render::kWhite);
        ui::frameRect(w.cv, w.clip, box, render::kBlack);
        // figureColumn() gives a pointer to a member, which picks this row's figure out of the
        // day's figures.
        const int64_t value = d.figures.*journal::figureColumn(row.figure);
        w.right(kFigureFont, model::figureText(row.figure, value), box.x + box.w - 4, ry + 1,
                render::kBlack);
    }
}

// A round step (1, 2 or 5 times a power of ten) that crosses `span` in about four steps.
int64_t niceStep(int64_t span) {
    // At least 1, so that a span under 4 does not give a step of 0, with which the loops that add
    // the step would never end.
    const int64_t raw = std::max<int64_t>(1, span / 4);
    int64_t power = 1;
    while (power * 10 <= raw)
        power *= 10;
    // A span of 700 gives raw 175 and power 100; 100 is too small, so the step is 200.
    for (int64_t m : {1, 2, 5})
        if (power * m >= raw) return power * m;
    // Reached when raw is more than five times the power: a span of 2800 gives raw 700, and the
    // step becomes 1000.
    return power * 10;
}

void drawChart(const Writer& w, const std::vector<DayEntry>& days) {
    const Rect plot = kPlotRect;
    ui::fillRect(w.cv, w.clip, plot, ui::kLightYellow);
    const ChartScale scale = chartScale(days);
    const int count = static_cast<int>(days.size());
    const int labelH = w.height(kFigureFont);
    // Both ends are multiples of the step, so the last grid line falls exactly on the top of the
    // scale.
    for (int64_t v = scale.low; v <= scale.high; v += scale.step) {
        // Only the height is used here, so the day number passed in does not matter.
        const double y = plotPoint(1, count, v, scale).y;
        const Rgb colour = v == 0 ? ui::kShadow : kGridColour;
        ui::drawLine(w.cv, w.clip, plot.x, y, plot.x + plot.w, y, v == 0 ? 1 : 0.5, colour);
        w.right(kFigureFont, ledger::money(v), plot.x - 6,
                static_cast<int>(std::lround(y)) - labelH / 2, render::kBlack);
    }
    ui::frameRect(w.cv, w.clip, plot, render::kBlack);

    // Days along the bottom: the first, the last and round numbers between.
    const auto dayX = [&](int d) { return plotPoint(d, count, scale.low, scale).x; };
    std::vector<int> marks{1};
    const int dayStep = static_cast<int>(niceStep(std::max(1, count - 1)));
    // For 30 days the step is 10, which gives the marks 1, 10 and 20, with 30 added below as the
    // last day. A step of 1 would repeat the first mark, hence the test for d above 1.
    for (int d = dayStep; d < count; d += dayStep)
        if (d > 1) marks.push_back(d);
    // With one day, or none, the 1 already in the list is the only mark.
    if (count > 1) marks.push_back(count);
    // A round number too near the last day gives way to it.
    if (marks.size() > 2 && dayX(count) - dayX(marks[marks.size() - 2]) < 24)
        marks.erase(marks.end() - 2);
    for (int d : marks) {
        const double x = dayX(d);
        ui::drawLine(w.cv, w.clip, x, plot.y + plot.h, x, plot.y + plot.h + 3, 1, render::kBlack);
        w.centre(kFigureFont, ledger::number(d), static_cast<int>(std::lround(x)),
                 plot.y + plot.h + 4, render::kBlack);
    }
    w.centre(kNoteFont, "Days played", plot.x + plot.w / 2, plot.y + plot.h + 4 + labelH,
             render::kBlack);

    const std::vector<ChartLine> lines = chartLines(days);
    int legendX = plot.x + plot.w;
    // Works from the right edge to the left, last line first, so that the names read from left to
    // right in the order of the lines. The 22 pixels hold the 12 of the colour patch, a gap of 4
    // before the name and 6 after it.
    for (size_t n = lines.size(); n-- > 0;) {
        const std::string name = "Location " + ledger::number(lines[n].location);
        legendX -= w.width(kFigureFont, name) + 22;
        ui::fillRect(w.cv, w.clip, {legendX, plot.y - labelH + 2, 12, 8}, lineColour(n));
        w.at(kFigureFont, name, legendX + 16, plot.y - labelH - 2, render::kBlack);
    }
    const Rect inside{plot.x + 1, plot.y + 1, plot.w - 2, plot.h - 2};
    // The clip is one pixel inside the plot on each side, so the thick lines do not paint over the
    // frame drawn earlier.
    const Writer in{w.cv, render::intersect(w.clip, inside), w.fonts};
    for (size_t n = 0; n < lines.size(); ++n) {
        const Rgb colour = lineColour(n);
        const auto& pts = lines[n].points;
        for (size_t i = 0; i < pts.size(); ++i) {
            const PlotPoint p = plotPoint(pts[i].first, count, pts[i].second, scale);
            if (i > 0) {
                const PlotPoint q = plotPoint(pts[i - 1].first, count, pts[i - 1].second, scale);
                ui::drawLine(in.cv, in.clip, q.x, q.y, p.x, p.y, 1.5, colour);
            }
            // A line from a point to itself, 4 wide, makes the dot for a day. Above 60 days only
            // the joining lines are drawn.
            if (count <= 60) ui::drawLine(in.cv, in.clip, p.x, p.y, p.x, p.y, 4, colour);
        }
    }
}

} // namespace

// Locations come in the order they first appear, and that order also sets their colour and legend
// place. Entries for locations 2, 3, 2 with balances 10, 20, 30 give location 2 the points (1, 10)
// and (3, 30), and location 3 the point (2, 20).
std::vector<ChartLine> chartLines(const std::vector<DayEntry>& days) {
    std::vector<ChartLine> lines;
    for (size_t i = 0; i < days.size(); ++i) {
        const DayEntry& d = days[i];
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const ChartLine& l) { return l.location == d.location; });
        // insert() may move the vector's storage, so the iterator it returns replaces the old one.
        if (line == lines.end()) line = lines.insert(lines.end(), ChartLine{d.location, {}});
        line->points.emplace_back(static_cast<int>(i) + 1, d.figures.endingBalance);
    }
    return lines;
}

ChartScale chartScale(const std::vector<DayEntry>& days) {
    int64_t low = 0, high = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        const int64_t v = days[i].figures.endingBalance;
        low = i == 0 ? v : std::min(low, v);
        high = i == 0 ? v : std::max(high, v);
    }
    // A balance near nothing shows nothing beside it: the scale takes in $0.
    low = std::min<int64_t>(low, 0);
    high = std::max<int64_t>(high, 0);
    // With zero taken in, the two are equal only when there are no days or each balance is zero.
    // plotPoint() divides by the range, so it must not be zero.
    if (high == low) high = low + 100;
    ChartScale s;
    s.step = niceStep(high - low);
    // Rounded outward in floating point, because integer division would cut -150 / 500 to 0 and
    // leave the low end off the chart. Balances from -150 to 900 give a step of 500 and a scale
    // from -500 to 1000.
    s.low = static_cast<int64_t>(std::floor(static_cast<double>(low) / s.step)) * s.step;
    s.high = static_cast<int64_t>(std::ceil(static_cast<double>(high) / s.step)) * s.step;
    return s;
}

PlotPoint plotPoint(int dayNumber, int dayCount, int64_t balance, const ChartScale& scale) {
    constexpr double kMargin = 8; // the first and last day stand clear of the frame
    const Rect p = kPlotRect;
    const double span = p.w - 2 * kMargin;
    // A single day goes in the middle, which also avoids a division by zero. Of five days, the
    // third lies at 2 / 4, halfway across the span.
    const double x =
        dayCount <= 1 ? p.x + p.w / 2.0 : p.x + kMargin + span * (dayNumber - 1) / (dayCount - 1);
    const double range = static_cast<double>(scale.high - scale.low);
    // Screen y grows downward, so the low end lies on the bottom edge: on a scale from 0 to 1000,
    // a balance of 250 is a quarter of the way up.
    const double y = p.y + p.h - (p.h * static_cast<double>(balance - scale.low) / range);
    return {x, y};
}

Rgb lineColour(size_t n) {
    // The colours start over after the eighth line, so the ninth looks like the first.
    return kLineColours[n % kLineColours.size()];
}

void drawHistory(ui::Canvas cv, Rect clip, const std::vector<DayEntry>& days, ui::Fonts& fonts,
                 const render::Sprites& art) {
    const Rect v = kHistoryRect;
    const Rect all = render::intersect(clip, v);
    if (render::isEmpty(all)) return;
    // The wood of the game's panels, stretched over the view.
    const Rect gold = model::kPanelRows[static_cast<int>(model::Panel::dayMenu)].source;
    // The wood is always fitted to the whole view and only the clip shrinks, so a partial repaint
    // lines up with what is already there.
    render::draw(cv.px, render::atScale(all, cv.k), render::atScale(v, cv.k), art.backdrop,
                 render::atScale(gold, cv.k), render::Rop::copy);
    ui::drawSunkenBorder(cv, all, v);
    // The clip leaves out two pixels on each side, which keeps the text and chart off the sunken
    // border.
    const Writer w{cv, render::intersect(all, {v.x + 2, v.y + 2, v.w - 4, v.h - 4}), fonts};
    const int middle = v.x + v.w / 2;
    w.centre(kTitleFont, "How Your Business Went", middle, v.y + 6, render::kBlack);

    const int left = v.x + 24, right = v.x + v.w / 2 + 20, top = v.y + 48;
    const int headingH = w.height(kHeadingFont), noteH = w.height(kFigureFont);
    w.at(kHeadingFont, "The Last Day", left, top, kHeadingColour);
    w.at(kHeadingFont, "The Best Day", right, top, kHeadingColour);
    // The other branch takes back() and uses the result of bestDay() unchecked, so it needs at
    // least one entry.
    if (days.empty()) {
        w.at(kFigureFont, "No day has ended yet.", left, top + headingH + 4, ui::kBlue);
    } else {
        const DayEntry& last = days.back();
        w.at(kFigureFont, place(last), left, top + headingH + 2, ui::kBlue);
        w.at(kNoteFont, last.when, left, top + headingH + 2 + noteH, render::kBlack);
        drawFigures(w, last, left, top + headingH + 8 + 2 * noteH);

        const DayEntry& best = *journal::bestDay(days);
        const int64_t earned = journal::gain(best);
        w.at(kFigureFont, place(best), right, top + headingH + 2, ui::kBlue);
        w.at(kNoteFont, best.when, right, top + headingH + 2 + noteH, render::kBlack);
        // The same height at which drawFigures() starts on the left, so the rows of both columns
        // line up. The offsets 1, 17 and 49 are rows 0, 1 and 3 of 16 pixels, with row 2 left
        // empty.
        const int by = top + headingH + 8 + 2 * noteH;
        w.at(kFigureFont, "Earned that day", right, by + 1, render::kBlack);
        w.right(kFigureFont, ledger::money(earned), right + 240, by + 1, render::kBlack);
        const model::FigureRow& ending = model::figureRow(model::Figure::endingBalance);
        w.at(kFigureFont, std::string(ending.title), right, by + 17, render::kBlack);
        w.right(kFigureFont, model::figureText(ending.figure, best.figures.endingBalance),
                right + 240, by + 17, render::kBlack);
        w.at(kFigureFont, "Days played", right, by + 49, render::kBlack);
        w.right(kFigureFont, ledger::number(static_cast<int64_t>(days.size())), right + 240,
                by + 49, render::kBlack);
    }

    w.at(kHeadingFont, "Ending Balance Over The Days", left, kPlotRect.y - headingH - 16,
         kHeadingColour);
    // Drawn for an empty list too: the scale then runs from 0 to 100, with no lines and a single
    // day mark in the middle.
    drawChart(w, days);
    w.centre(kNoteFont, "Press Escape or H, or click, to go back.", middle,
             v.y + v.h - 4 - w.height(kNoteFont), render::kBlack);
}

} // namespace app
