#pragma once
// The fixed layout of the window: panels, controls, and sprite boxes (model/stacking.h holds their
// stacking order).

#include <array>
#include <string_view>

#include "model/ids.h"
#include "model/state.h"
#include "render/bitmap.h"
#include "render/sprites.h"
#include "ui/control.h"

namespace model {

struct PanelRow {
    Panel id;
    const char* name; // the name scripts know it by
    render::Rect rect;
    bool border;
    bool visible;
    render::Rect source; // the backdrop patch painted as its background
};
extern const std::array<PanelRow, kPanels> kPanelRows;

struct ControlRow {
    ControlId id;
    const char* name; // the name scripts know it by
    ui::Kind kind;
    int panel; // index into kPanelRows, -1 for the play field
    render::Rect rect;
    const char* text;
    ui::Font font;
    render::Rgb fore;
    render::Rgb back;
    ui::Align align;
    bool border;
    int maxLength;
    bool enabled;
};
extern const std::array<ControlRow, kControls> kControlRows;

// Car boxes at start-up, and their bays and the customers' places on a business day.
struct Place {
    int left, top;
};
extern const std::array<Place, kCars> kCarStart;
extern const std::array<Place, kCars> kCarBays;
extern const std::array<int, kCustomers> kCustomerLefts;
inline constexpr int kCustomerTop = 153;

// Sizes of the sprite boxes.
using render::kCarHeight;
using render::kCustomerHeight;
using render::kCustomerWidth;
using render::kSideWidth;
using render::kUpWidth;
inline constexpr render::Rect kPolicemanBox{313, 91, render::kPolicemanWidth,
                                            render::kPolicemanHeight};
// The bus box as laid out; each day's bus starts one pixel further left and crosses the field.
inline constexpr render::Rect kBusBox{-129, 278, render::kBusWidth, render::kBusHeight};
inline constexpr int kBusStartLeft = -130;

// The statistics panel's row titles (model/figures.h) as the panel shows them: one caption whose
// blank runs lay each on its row.
const std::string& statsTitles();
// The display notice shown at start-up.
extern const std::string_view kNoticeText;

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
