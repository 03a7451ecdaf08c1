#pragma once
// The history view as the screen draws it over the field, one business at a time: the last
// ended day's eight figures, the best day, and a chart of the ending balance over the days
// played, one line per location. Drawn at the frame's own scale, in the look of the game's
// panels.

#include <cstdint>
#include <span>
#include <vector>

#include "journal/journal.h"
#include "render/sprites.h"
#include "ui/draw.h"
#include "ui/fonts.h"

namespace app {

// Where the view lies on the field.
inline constexpr render::Rect kHistoryRect{24, 12, 592, 456};

// One location's line: the place of each of its days among the days charted (1 for the
// first) and the ending balance of that day.
struct ChartLine {
    int32_t location = 0;
    std::vector<std::pair<int, int32_t>> points;
};
// The lines in the order their locations first appear.
std::vector<ChartLine> chartLines(std::span<const journal::DayEntry> days);

// The balances the chart's scale runs between, and the step of its grid lines: round
// numbers that hold every balance.
struct ChartScale {
    int64_t low = 0, high = 0, step = 1;
};
ChartScale chartScale(std::span<const journal::DayEntry> days);

// Where the chart's plot lies when its scale's labels are narrow.
inline constexpr render::Rect kPlotRect{kHistoryRect.x + 84, kHistoryRect.y + 276,
                                        kHistoryRect.w - 108, 130};
struct PlotPoint {
    double x = 0, y = 0;
};
// The plot of `dayCount` days on a scale, and the field position of a point in it. The first
// and last day, and the top and bottom of the scale, stand clear of its frame.
struct ChartFrame {
    render::Rect plot = kPlotRect;
    ChartScale scale;
    int dayCount = 0;
    PlotPoint point(int dayNumber, int64_t balance) const;
};
// The plot's left edge moves right as far as the widest of the scale's labels needs.
ChartFrame chartFrame(const ChartScale& scale, int dayCount, int labelWidth);

// The frame pixels ui::drawLine paints for the segment from a to b, found row by row as one
// span each: a long slanting line costs its length, not the area around it.
void spanLine(ui::Canvas cv, render::Rect clip, PlotPoint a, PlotPoint b, double width,
              render::Rgb colour);

// The colour of the n-th location's line.
render::Rgb lineColour(size_t n);

// The view of the journal's business `business` (an index into journal::businessesOf(days)),
// the rest of the field shaded round it.
void drawHistory(ui::Canvas cv, render::Rect clip, const std::vector<journal::DayEntry>& days,
                 size_t business, ui::Fonts& fonts, const render::Sprites& art);

// The view drawn once for what it shows and the scale, and copied to the frame from then on.
class HistoryPicture {
  public:
    void draw(ui::Canvas cv, render::Rect clip, const std::vector<journal::DayEntry>& days,
              journal::HistoryPage page, ui::Fonts& fonts, const render::Sprites& art);
    // Lets the picture go while the view is closed: opening it again reads the journal anew.
    void release() { *this = HistoryPicture(); }

  private:
    render::Bitmap picture_;
    bool drawn_ = false;
    journal::HistoryPage page_;
    int k_ = 0;
    const render::Sprites* art_ = nullptr;
    const ui::Fonts* fonts_ = nullptr;
};

} // namespace app
