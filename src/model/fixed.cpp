/*
 * Joins the figure titles into one caption and holds the two start-up notices.
 */
#include "model/fixed.h"

#include <string>

#include "model/figures.h"

namespace model {

// Built on the first call; later calls return the same string, so the reference stays valid.
const std::string& statsTitles() {
    static const std::string caption = [] {
        std::string joined;
        // After the 17 characters of "Beginning Balance" come 5 blanks, so "Insurance Coverage"
        // starts at offset 22.
        for (const FigureRow& row : kFigures)
            joined.append(row.title).append(static_cast<size_t>(row.blanksAfter), ' ');
        return joined;
    }();
    return caption;
}

// The neighbouring literals join into one string, blank run included.
const std::string_view kNoticeText =
    "Tovrin fills your screen at the sharpest size it can.  Press F11 to switch between full "
    "screen and a window."
    "                                                                                          "
    "         "
    "Turn On Your Speakers For Sound Effects";
const std::string_view kPageNoticeText =
    "Tovrin fills your window at the sharpest size it can.  Press F11, Alt+Enter or the page's "
    "Full screen button to switch between full screen and the page."
    "                                                                                          "
    "         "
    "Turn On Your Speakers For Sound Effects";

} // namespace model
