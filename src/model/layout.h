#pragma once
// The fixed layout of the window: panels, controls, and sprite boxes (model/stacking.h holds their
// stacking order).

#include <array>
#include <string_view>

#include "model/state.h"
#include "render/bitmap.h"
#include "render/sprites.h"
#include "ui/control.h"

namespace model {

// Panels, by their index in World::panels. The rules screen lies on the window, over the field.
enum class Panel {
    notice,      // the display notice shown at start-up
    bankruptcy,  // the location is closed for debt
    newLocation, // a new location is awarded
    coverage,    // buying insurance coverage
    dayMenu,     // new day, new business, quit
    ledger,      // the statistics of the day
    clock,       // locations, business day and the wait clock
    rules,
    count
};
inline constexpr int kPanels = static_cast<int>(Panel::count);

struct PanelRow {
    Panel id;
    const char* name; // the name scripts know it by
    render::Rect rect;
    bool border;
    bool visible;
    render::Rect source; // the backdrop patch painted as its background
};
extern const std::array<PanelRow, kPanels> kPanelRows;

// Every control that is not a box, by its index in World::controls.
enum class ControlId {
    noticeOk,
    noticeText,
    closureOk, // the bankruptcy panel's: the location is closed for debt
    closureText,
    closureTitle,
    newLocationOk,
    newLocationReason,
    newLocationTitle,
    newLocationText,
    coverageOk,
    coverageEntry,
    currentCoverage,
    availableFunds,
    coverageInstructions,
    newDay,
    newBusiness,
    quitForTheDay,
    dayMenuTitle,
    ledgerTitles,
    beginningBalance,
    coverageLeft,
    parkingIncome,
    uninsuredCollisions,
    tickets,
    busFares,
    complaints,
    endingBalance,
    locationsTitle,
    locations,
    daysTitle,
    businessDay,
    waitClock,
    exitRules,
    rulesText,
    sidewaysArrow, // the left-right arrow
    upArrow,
    rulesHotSpot,
    quitHotSpot,
    history, // the day menu's small button that opens the history of the days played
    // The ways back, each shown only while it has somewhere to go: the day menu opened in play
    // back to the day, and the coverage panel back to the day menu.
    backToDay,
    backToMenu,
    count
};
inline constexpr int kControls = static_cast<int>(ControlId::count);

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
// Whether a control shows when the window opens: all do but the ways back.
bool shownAtStart(ControlId id);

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
