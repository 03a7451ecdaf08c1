#pragma once
// The names of the layout's panels and controls, which the rules and the view both use.

namespace model {

// Panels, by their index in Play::panelStates and World::panels. The rules screen lies on the
// window, over the field.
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

// Every control that is not a box, by its index in Play::controlStates and World::controls.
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

} // namespace model
