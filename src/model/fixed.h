#pragma once
// The fixed facts of the lot the rules read: where the bays and the line are, the figures'
// sizes, and the texts they set. The layout (app/layout.h) places the view by the same facts.

#include <array>
#include <string>
#include <string_view>

#include "model/state.h"

namespace model {

// Car boxes at start-up, and their bays and the customers' places on a business day.
struct Place {
    int left, top;
};
extern const std::array<Place, kCars> kCarStart;
extern const std::array<Place, kCars> kCarBays;
extern const std::array<int, kCustomers> kCustomerLefts;
inline constexpr int kCustomerTop = 153;

// Sizes of the figures' boxes, as the pictures are drawn, and of the play field.
inline constexpr int kSideWidth = 117; // a car facing sideways
inline constexpr int kUpWidth = 63;    // a car turned up the road
inline constexpr int kCarHeight = 40;
inline constexpr int kCustomerWidth = 48, kCustomerHeight = 123;
inline constexpr int kFieldW = 640, kFieldH = 480;
// Each day's bus starts one pixel left of where the layout puts it, and crosses the field.
inline constexpr int kBusStartLeft = -130;

// The statistics panel's row titles (model/figures.h) as the panel shows them: one caption whose
// blank runs lay each on its row.
const std::string& statsTitles();
// The display notice shown at start-up; the browser edition's names the page's own keys.
extern const std::string_view kNoticeText;
extern const std::string_view kPageNoticeText;

// The coverage panel's instructions, their prices named as model::withPrices fills them in
// (as every caption's are). A new business or location may buy more than the usual limit, so
// its instructions leave out the last sentence.
inline constexpr std::string_view kCoverageInstructions =
    "Enter the amount of Insurance Coverage you would like to purchase.  ${cover} covers one (1) "
    "collision.  Enter 0 if you do not wish to purchase any insurance.   If you fail to purchase "
    "insurance or run out of insurance, each collision will cost you ${collision}.  Coverage "
    "cannot exceed ${coveragelimit} at any given time.";
inline constexpr std::string_view kNewCoverageInstructions =
    kCoverageInstructions.substr(0, kCoverageInstructions.rfind("  Coverage cannot"));
static_assert(kNewCoverageInstructions.ends_with("each collision will cost you ${collision}."));

} // namespace model
