/*
 * Paints the view of how a business went: the figures of its last and best day above a chart of
 * ending balances with one line per location. HistoryPicture::draw keeps the finished picture and
 * calls drawHistory again when the page, scale, sprites or fonts differ. drawHistory cuts one
 * business's days out of the journal for drawChart, which settles the balance scale, then the
 * frame that turns days and balances into points, and then draws the legend, lines and marks.
 * Positions are worked out in field pixels and multiplied by cv.k late, when pixels are painted.
 */
#include "app/history_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/layout.h"
#include "ledger/ledger.h"
#include "model/figures.h"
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
constexpr Rgb kShade{48, 40, 24};

constexpr std::array<Rgb, 8> kLineColours{{{0, 0, 255},
                                           {200, 0, 0},
                                           {0, 140, 0},
                                           {150, 0, 150},
                                           {230, 120, 0},
                                           {0, 140, 140},
                                           {120, 70, 20},
                                           {0, 0, 0}}};

// Places text in field pixels: widths and heights are asked of the fonts without the scale, and
// just the rendering takes cv.k, so right and centre need no scaling of their own. The fonts are
// held by reference and must outlive the Writer.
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
        // The box is one pixel taller than the row step, so neighbours overlap by their borders:
        // with y 0, the first two boxes cover pixels 0 to 16 and 16 to 32 and share row 16.
        const Rect box{x + kValueX, ry, kValueW, kRow + 1};
        ui::fillRect(w.cv, w.clip, box, render::kWhite);
        ui::frameRect(w.cv, w.clip, box, render::kBlack);
        // figureColumn gives a pointer to a member of the day's figures, so the table row alone
        // picks the value and the loop needs no case per figure.
        const int64_t value = d.figures.*journal::figureColumn(row.figure);
        w.right(kFigureFont, model::figureText(row.figure, value), box.x + box.w - 4, ry + 1,
                render::kBlack);
    }
}

// A round step (1, 2 or 5 times a power of ten) that crosses `span` in about four steps.
int64_t niceStep(int64_t span) {
    // The step is at least 1, since drawChart's loops add it until they reach their end and a step
    // of 0 would never get there. A span of 850 gives raw 212 and power 100; 100 and 200 are too
    // small, so the step is 500.
    const int64_t raw = std::max<int64_t>(1, span / 4);
    int64_t power = 1;
    while (power * 10 <= raw)
        power *= 10;
    for (int64_t m : {1, 2, 5})
        if (power * m >= raw) return power * m;
    // Reached when raw is more than 5 times the power: a span of 2800 gives raw 700 and power 100,
    // so the step is 1000.
    return power * 10;
}

} // namespace

// Draws a thick segment with round ends as one horizontal run of pixels per row. The shape is
// convex, so the smallest and largest x found for a row bound a single unbroken run. When a and b
// are the same point just the round ends remain, which is how drawChartLine gets its dots.
void spanLine(ui::Canvas cv, Rect clip, PlotPoint a, PlotPoint b, double width, Rgb colour) {
    const double k = cv.k;
    const double x0 = a.x * k, y0 = a.y * k, x1 = b.x * k, y1 = b.y * k;
    // In frame pixels, and never under half of one: a thinner line could pass between pixel
    // centres and show gaps. A width of 0.5 at scale 1 would give 0.25 and is raised to 0.5.
    const double r = std::max(0.5, width * k / 2);
    const Rect cl = render::atScale(render::intersect(clip, render::kFieldRect), cv.k);
    const int top = std::max(cl.y, static_cast<int>(std::floor(std::min(y0, y1) - r)));
    const int bottom = std::min(cl.y + cl.h, static_cast<int>(std::ceil(std::max(y0, y1) + r)));
    const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    for (int y = top; y < bottom; ++y) {
        const double cy = y + 0.5;
        // An empty range to begin with; the round ends and the band each widen it where they reach
        // this row.
        double lo = INFINITY, hi = -INFINITY;
        // The round ends.
        for (const auto& [ex, ey] : {std::pair{x0, y0}, std::pair{x1, y1}}) {
            // The square of half the circle's width on this row. With r 2.5 and the row's centre
            // 1.5 from the end point, h is 6.25 - 2.25 = 4, so the circle reaches 2 to each side;
            // a negative h means the row misses it.
            const double h = r * r - (cy - ey) * (cy - ey);
            if (h < 0) continue;
            lo = std::min(lo, ex - std::sqrt(h));
            hi = std::max(hi, ex + std::sqrt(h));
        }
        // The band between them, where the nearest point of the segment lies inside it.
        if (length > 0 && dx != 0) {
            // Within r of the line: |(x - x0) dy - (cy - y0) dx| <= r length.
            double bandLo = -INFINITY, bandHi = INFINITY;
            if (dy != 0) {
                // c is where the segment's middle line crosses the row, and d is half the band's
                // width measured along the row, which grows as the line gets flatter.
                const double c = x0 + (cy - y0) * dx / dy, d = std::abs(r * length / dy);
                bandLo = c - d;
                bandHi = c + d;
            } else if (std::abs(cy - y0) > r) {
                // A level line too far from this row: an infinite lower bound leaves the band
                // empty, so the test below drops it.
                bandLo = INFINITY;
            }
            // Between the ends: 0 <= (x - x0) dx + (cy - y0) dy <= length^2.
            const double t0 = x0 - (cy - y0) * dy / dx;
            // When dx is negative t1 lies to the left of t0, which is why the bounds below take
            // the min and max of the two.
            const double t1 = t0 + length * length / dx;
            bandLo = std::max(bandLo, std::min(t0, t1));
            bandHi = std::min(bandHi, std::max(t0, t1));
            if (bandLo <= bandHi) {
                lo = std::min(lo, bandLo);
                hi = std::max(hi, bandHi);
            }
        } else if (length > 0 && cy >= std::min(y0, y1) && cy <= std::max(y0, y1)) {
            // An upright line has dx 0, by which the other branch divides, so it is handled apart:
            // its band is simply r to either side.
            lo = std::min(lo, x0 - r);
            hi = std::max(hi, x0 + r);
        }
        // Nothing reaches this row. Skipping it here also keeps the infinities out of the casts to
        // int below, where they would be undefined behaviour.
        if (lo > hi) continue;
        // A pixel is painted when its centre lies in the range, and `to` is one past the last. For
        // lo 2.3 and hi 5.7, from is 2 and to is 6: pixels 2 to 5, with centres 2.5 to 5.5.
        const int from = std::max(cl.x, static_cast<int>(std::ceil(lo - 0.5)));
        const int to = std::min(cl.x + cl.w, static_cast<int>(std::floor(hi - 0.5)) + 1);
        if (from < to) cv.px.fillRect({from, y, to - from, 1}, colour);
    }
}

namespace {

// A lone day's mark: a dot in the line's colour ringed in black, drawn in two passes, every
// ring before any dot, so that where many lone days crowd together their colours still show.
constexpr double kMarkRing = 7, kMarkDot = 5;

// The rows of a round mark `width` field pixels wide centred on a frame pixel: each row's
// offset from the centre and the offsets of its first and last pixel, the pixels whose centres
// lie within width / 2 of the centre's, as spanLine paints a dot.
struct MarkRow {
    int dy, from, to;
};
std::vector<MarkRow> markRows(int k, double width) {
    const double r = width * k / 2;
    std::vector<MarkRow> rows;
    // The cast drops the fraction, so dy never exceeds r and the root below never sees a negative
    // number. Width 5 at scale 1 has r 2.5: dy runs from -2 to 2 and the rows are 3, 5, 5, 5 and 3
    // pixels long.
    for (int dy = -static_cast<int>(r); dy <= static_cast<int>(r); ++dy) {
        const int half = static_cast<int>(std::floor(std::sqrt(r * r - dy * dy)));
        rows.push_back({dy, -half, half});
    }
    return rows;
}

// Every lone day's mark, each at the frame pixel its day falls in: thousands of them cost a few
// rows each.
void drawMarks(ui::Canvas cv, Rect clip, const ChartFrame& f, const std::vector<ChartLine>& lines) {
    const Rect cl = render::atScale(render::intersect(clip, render::kFieldRect), cv.k);
    for (const bool dots : {false, true}) {
        const std::vector<MarkRow> rows = markRows(cv.k, dots ? kMarkDot : kMarkRing);
        for (size_t n = 0; n < lines.size(); ++n) {
            if (lines[n].points.size() != 1) continue;
            const Rgb colour = dots ? lineColour(n) : render::kBlack;
            const PlotPoint p = f.point(lines[n].points[0].first, lines[n].points[0].second);
            // Snapping the centre to a whole frame pixel gives all marks one shape, so the rows
            // worked out once per pass serve every lone day.
            const int cx = static_cast<int>(std::floor(p.x * cv.k));
            const int cy = static_cast<int>(std::floor(p.y * cv.k));
            for (const MarkRow& row : rows) {
                const int y = cy + row.dy;
                if (y < cl.y || y >= cl.y + cl.h) continue;
                const int from = std::max(cl.x, cx + row.from);
                // row.to is the last pixel of the row itself, hence the 1 to get the end of the
                // run.
                const int to = std::min(cl.x + cl.w, cx + row.to + 1);
                if (from < to) cv.px.fillRect({from, y, to - from, 1}, colour);
            }
        }
    }
}

// One location's line, its points joined in order. Points that fall in one column of frame
// pixels are drawn as the one upright stroke they make, so a line of many days costs the
// plot's width.
void drawChartLine(ui::Canvas cv, Rect clip, const ChartFrame& f, const ChartLine& line,
                   Rgb colour) {
    const auto& pts = line.points;
    if (pts.size() == 1) return; // a lone day is a mark
    struct Column {
        PlotPoint first, last;
        double low, high;
    };
    // col is the pixel column being gathered, and before is the last one drawn. A column remembers
    // its first and last point, to join it to its neighbours, and its extremes, for the upright
    // stroke.
    std::optional<Column> col, before;
    const auto flush = [&] {
        if (before) spanLine(cv, clip, before->last, col->first, 1.5, colour);
        // low and high are y positions, so low is the upper end on screen. Days at y 10, 30 and 20
        // in one column give a stroke from 10 to 30, and the line to the next column leaves from
        // 20.
        if (col->high > col->low)
            spanLine(cv, clip, {col->first.x, col->low}, {col->first.x, col->high}, 1.5, colour);
        before = col;
    };
    for (const auto& [day, balance] : pts) {
        const PlotPoint p = f.point(day, balance);
        // Only the current column is compared, so the points must come in day order, as chartLines
        // gives them; the x of a point then never goes back.
        if (col && std::floor(p.x * cv.k) == std::floor(col->first.x * cv.k)) {
            col->last = p;
            col->low = std::min(col->low, p.y);
            col->high = std::max(col->high, p.y);
            continue;
        }
        if (col) flush();
        col = Column{p, p, p.y, p.y};
    }
    // A column is drawn when the next one starts, so the last is still waiting here.
    if (col) flush();
    // Few days: each is a dot on its line.
    if (f.dayCount <= 60)
        for (const auto& [day, balance] : pts) {
            const PlotPoint p = f.point(day, balance);
            spanLine(cv, clip, p, p, 4, colour);
        }
}

// The legend over the plot, right aligned: the locations that fit, then how many more there
// are.
void drawLegend(const Writer& w, const Rect& plot, const std::vector<ChartLine>& lines) {
    const int y = plot.y - w.height(kFigureFont);
    const auto name = [&](size_t n) { return "Location " + ledger::number(lines[n].location); };
    // The 22 pixels hold the colour patch and gap before the name, 16 in all, and 6 after it.
    const auto entryWidth = [&](size_t n) { return w.width(kFigureFont, name(n)) + 22; };
    const auto more = [](size_t n) {
        return "and " + ledger::number(static_cast<int64_t>(n)) + " more";
    };
    size_t shown = 0;
    // An entry is taken only if the note about the rest still fits beside it. In a plot 300 wide,
    // with entries of 100 and a note of 70 with its gap, four locations show two and the note,
    // since 300 + 70 is too much; three locations all show, as the last needs no note.
    for (int used = 0; shown < lines.size(); ++shown) {
        const size_t rest = lines.size() - shown - 1;
        const int note = rest == 0 ? 0 : w.width(kFigureFont, more(rest)) + 10;
        if (used + entryWidth(shown) + note > plot.w) break;
        used += entryWidth(shown);
    }
    int x = plot.x + plot.w;
    if (shown < lines.size()) {
        const std::string note = more(lines.size() - shown);
        x -= w.width(kFigureFont, note);
        w.at(kFigureFont, note, x, y - 2, render::kBlack);
        x -= 10;
    }
    // Placed from the right edge leftwards, so counting down leaves the locations in their usual
    // order from left to right. Testing before the decrement lets the unsigned n stop at 0, also
    // when no entry fits.
    for (size_t n = shown; n-- > 0;) {
        x -= entryWidth(n);
        ui::fillRect(w.cv, w.clip, {x, y + 2, 12, 8}, lineColour(n));
        w.at(kFigureFont, name(n), x + 16, y - 2, render::kBlack);
    }
}

// Works for no days too: the scale then runs from $0 to $100, and the lone mark for day 1 stands
// in the middle with no lines above it.
void drawChart(const Writer& w, std::span<const DayEntry> days) {
    const ChartScale scale = chartScale(days);
    const int count = static_cast<int>(days.size());
    // The widest label must be known before the frame, because chartFrame moves the plot's left
    // edge to make room for it.
    int labelW = 0;
    for (int64_t v = scale.low; v <= scale.high; v += scale.step)
        labelW = std::max(labelW, w.width(kFigureFont, ledger::money(v)));
    const ChartFrame f = chartFrame(scale, count, labelW);
    const Rect plot = f.plot;
    ui::fillRect(w.cv, w.clip, plot, ui::kLightYellow);
    const int labelH = w.height(kFigureFont);
    // chartScale makes low, high and 0 whole multiples of the step, so this loop lands exactly on
    // the top line and on the $0 line, which is drawn stronger.
    for (int64_t v = scale.low; v <= scale.high; v += scale.step) {
        const double y = f.point(1, v).y;
        const Rgb colour = v == 0 ? ui::kShadow : kGridColour;
        ui::drawLine(w.cv, w.clip, plot.x, y, plot.x + plot.w, y, v == 0 ? 1 : 0.5, colour);
        w.right(kFigureFont, ledger::money(v), plot.x - 6,
                static_cast<int>(std::lround(y)) - labelH / 2, render::kBlack);
    }
    ui::frameRect(w.cv, w.clip, plot, render::kBlack);

    // Days along the bottom: the first, the last and round numbers between.
    const auto dayX = [&](int d) { return f.point(d, scale.low).x; };
    std::vector<int> marks{1};
    // The round numbers between the ends: 30 days give a span of 29 and a step of 10, so the marks
    // are 1, 10, 20 and 30. With 101 days the step is 50, and 100 is dropped below for standing
    // too close to 101.
    const int dayStep = static_cast<int>(niceStep(std::max(1, count - 1)));
    for (int d = dayStep; d < count; d += dayStep)
        if (d > 1) marks.push_back(d);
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
    drawLegend(w, plot, lines);
    // One pixel in from the plot on each side, so that lines and marks near the edge do not paint
    // over its black frame.
    const Rect inside = render::intersect(w.clip, {plot.x + 1, plot.y + 1, plot.w - 2, plot.h - 2});
    for (size_t n = 0; n < lines.size(); ++n)
        drawChartLine(w.cv, inside, f, lines[n], lineColour(n));
    // Drawn after all the lines, or a line of another location could cover a lone day.
    drawMarks(w.cv, inside, f, lines);
}

} // namespace

// Sorts the days into one line per location, in the order the locations first appear. Each point
// carries the day's position in the whole span, from 1, not the day number kept in the entry:
// locations 3, 7, 3 give location 3 the points 1 and 3, and location 7 the point 2.
std::vector<ChartLine> chartLines(std::span<const DayEntry> days) {
    std::vector<ChartLine> lines;
    std::unordered_map<int32_t, size_t> byLocation;
    for (size_t i = 0; i < days.size(); ++i) {
        const DayEntry& d = days[i];
        // A location seen before keeps its index and a new one gets the index of the line about to
        // be added. Indices stay right while the vector grows, where pointers into it would not.
        const auto [at, added] = byLocation.try_emplace(d.location, lines.size());
        if (added) lines.push_back({d.location, {}});
        lines[at->second].points.emplace_back(static_cast<int>(i) + 1, d.figures.endingBalance);
    }
    return lines;
}

// Gives the balance axis whole steps that take in all the balances and $0. Balances from -120 to
// 730 span 850, so the step is 500 and the axis runs from -500 to 1000.
ChartScale chartScale(std::span<const DayEntry> days) {
    int64_t low = 0, high = 0;
    for (size_t i = 0; i < days.size(); ++i) {
        const int64_t v = days[i].figures.endingBalance;
        low = i == 0 ? v : std::min(low, v);
        high = i == 0 ? v : std::max(high, v);
    }
    // A balance near nothing shows nothing beside it: the scale takes in $0.
    low = std::min<int64_t>(low, 0);
    high = std::max<int64_t>(high, 0);
    // Equal only when both are 0, after no days or nothing but zero balances. The 100 keeps the
    // range above 0, by which ChartFrame::point divides.
    if (high == low) high = low + 100;
    ChartScale s;
    s.step = niceStep(high - low);
    // Floor and ceil on doubles, because integer division rounds towards zero: -120 / 500 would
    // give 0 and leave the negative balance below the axis.
    s.low = static_cast<int64_t>(std::floor(static_cast<double>(low) / s.step)) * s.step;
    s.high = static_cast<int64_t>(std::ceil(static_cast<double>(high) / s.step)) * s.step;
    return s;
}

// Turns a day, counted from 1, and a balance into field pixels, kept as fractions so that a larger
// scale can use them. The y is taken from the bottom up, since larger balances belong higher.
PlotPoint ChartFrame::point(int dayNumber, int64_t balance) const {
    // Keeps the first and last day and the extreme balances off the frame. In a plot 216 wide with
    // 5 days the span is 200, and day 3 stands 8 + 100 pixels from the left edge.
    constexpr double kMargin = 8;
    const Rect p = plot;
    const double span = p.w - 2 * kMargin;
    const double x =
        dayCount <= 1 ? p.x + p.w / 2.0 : p.x + kMargin + span * (dayNumber - 1) / (dayCount - 1);
    const double range = static_cast<double>(scale.high - scale.low);
    const double y = p.y + p.h - kMargin -
                     ((p.h - 2 * kMargin) * static_cast<double>(balance - scale.low) / range);
    return {x, y};
}

ChartFrame chartFrame(const ChartScale& scale, int dayCount, int labelWidth) {
    ChartFrame f;
    f.scale = scale;
    f.dayCount = dayCount;
    // The labels end 6 pixels left of the plot and start clear of the view's border.
    const int left = std::max(kPlotRect.x, kHistoryRect.x + 8 + labelWidth + 6);
    // The width must shrink before x changes, as it needs the old x; together the two lines move
    // the left edge and leave the right one in place.
    f.plot.w -= left - f.plot.x;
    f.plot.x = left;
    return f;
}

// Goes by the line's place in chartLines, not by the location's number, so legend, lines and marks
// agree as long as they share one list. The ninth line takes the first colour again.
Rgb lineColour(size_t n) {
    return kLineColours[n % kLineColours.size()];
}

void drawHistory(ui::Canvas cv, Rect clip, const std::vector<DayEntry>& journalDays,
                 size_t business, ui::Fonts& fonts, const render::Sprites& art) {
    const Rect v = kHistoryRect;
    // Nothing of the screen beneath shows round the view: the rest of the field is shaded.
    for (const Rect& edge :
         {Rect{0, 0, render::kFieldW, v.y},
          Rect{0, v.y + v.h, render::kFieldW, render::kFieldH - v.y - v.h}, Rect{0, v.y, v.x, v.h},
          Rect{v.x + v.w, v.y, render::kFieldW - v.x - v.w, v.h}})
        ui::fillRect(cv, clip, edge, kShade);
    const Rect all = render::intersect(clip, v);
    if (render::isEmpty(all)) return;
    // The wood of the game's panels, stretched over the view.
    const Rect gold = model::kPanelRows[static_cast<int>(model::Panel::dayMenu)].source;
    // The source rectangle is scaled by cv.k as well, so art must be the sprites made for the
    // canvas's scale.
    render::draw(cv.px, render::atScale(all, cv.k), render::atScale(v, cv.k), art.backdrop,
                 render::atScale(gold, cv.k), render::Rop::copy);
    ui::drawSunkenBorder(cv, all, v);
    // Text and chart are clipped 2 pixels inside the view, which keeps them off the border just
    // drawn.
    const Writer w{cv, render::intersect(all, {v.x + 2, v.y + 2, v.w - 4, v.h - 4}), fonts};
    const int middle = v.x + v.w / 2;
    w.centre(kTitleFont, "How Your Business Went", middle, v.y + 6, render::kBlack);

    const std::vector<journal::Business> businesses = journal::businessesOf(journalDays);
    // Stays empty when there is no such business, and what follows relies on that: the best day is
    // read, and businesses is indexed again, only after days is found not empty.
    std::span<const DayEntry> days;
    if (business < businesses.size())
        days =
            std::span(journalDays).subspan(businesses[business].first, businesses[business].count);

    const int left = v.x + 24, right = v.x + v.w / 2 + 20, top = v.y + 48;
    const int headingH = w.height(kHeadingFont), noteH = w.height(kFigureFont);
    w.at(kHeadingFont, "The Last Day", left, top, kHeadingColour);
    w.at(kHeadingFont, "The Best Day", right, top, kHeadingColour);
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
        // Rows step by 16 as in drawFigures, with one left blank before the days played. The
        // values end at 240, the width of that table's title and value columns, 150 + 90.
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

    const int chartTop = kPlotRect.y - headingH - 16;
    w.at(kHeadingFont, "Ending Balance Over The Days", left, chartTop, kHeadingColour);
    // Which business the chart shows, and how to reach the others.
    if (!days.empty()) {
        std::string which = "Business " + ledger::number(businesses[business].number);
        if (businesses.size() > 1) which += "  (Page Up, Page Down: another)";
        w.right(kFigureFont, which, kPlotRect.x + kPlotRect.w, chartTop + 2, ui::kBlue);
    }
    drawChart(w, days);
    w.centre(kNoteFont, "Press Escape or H, or click, to go back.", middle,
             v.y + v.h - 4 - w.height(kNoteFont), render::kBlack);
}

// Draws the view from a kept picture, so that repeated frames cost one copy instead of all the
// text and lines.
void HistoryPicture::draw(ui::Canvas cv, Rect clip, const std::vector<DayEntry>& days,
                          journal::HistoryPage page, ui::Fonts& fonts, const render::Sprites& art) {
    // Sprites and fonts are compared by address. The days are not compared at all, so a change in
    // them shows only when one of these values changes too.
    if (!drawn_ || page != page_ || cv.k != k_ || &art != art_ || &fonts != fonts_) {
        picture_ = render::Bitmap(render::kFieldW * cv.k, render::kFieldH * cv.k);
        // The whole field is drawn whatever the present clip, because a later call may ask for
        // another part of the same picture.
        drawHistory({picture_, cv.k}, render::kFieldRect, days, page.business, fonts, art);
        drawn_ = true;
        page_ = page;
        k_ = cv.k;
        art_ = &art;
        fonts_ = &fonts;
    }
    const Rect area = render::atScale(render::intersect(clip, render::kFieldRect), cv.k);
    if (!render::isEmpty(area)) render::draw(cv.px, area, area, picture_, area, render::Rop::copy);
}

} // namespace app
