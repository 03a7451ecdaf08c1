#pragma once
// The history view as the screen draws it over the field: the last ended day's eight figures,
// the best day so far, and a chart of the ending balance over the days played, one line per
// location. Drawn at the frame's own scale, in the look of the game's panels.

#include <cstdint>
#include <vector>

#include "journal/journal.h"
#include "render/sprites.h"
#include "ui/draw.h"
#include "ui/fonts.h"

namespace app {

// Where the view lies on the field.
inline constexpr render::Rect kHistoryRect{24, 12, 592, 456};

// One location's line: the place of each of its days in the journal (1 for the first day
// played) and the ending balance of that day.
struct ChartLine {
    int32_t location = 0;
    std::vector<std::pair<int, int32_t>> points;
};
// The lines in the order their locations first appear.
std::vector<ChartLine> chartLines(const std::vector<journal::DayEntry>& days);

// The balances the chart's scale runs between, and the step of its grid lines: round
// numbers that hold every balance.
struct ChartScale {
    int64_t low = 0, high = 0, step = 1;
};
ChartScale chartScale(const std::vector<journal::DayEntry>& days);

// Where the chart's plot lies, and the field position of a point in it.
inline constexpr render::Rect kPlotRect{kHistoryRect.x + 84, kHistoryRect.y + 276,
                                        kHistoryRect.w - 108, 130};
struct PlotPoint {
    double x = 0, y = 0;
};
PlotPoint plotPoint(int dayNumber, int dayCount, int64_t balance, const ChartScale& scale);

// The colour of the n-th location's line.
render::Rgb lineColour(size_t n);

void drawHistory(ui::Canvas cv, render::Rect clip, const std::vector<journal::DayEntry>& days,
                 ui::Fonts& fonts, const render::Sprites& art);

} // namespace app
