/*
 * Holds the starting layout as constant tables: panels, the controls on them, and the places of
 * cars and customers. A control row names its panel by number, which is an index into the panel
 * table, so the panel rows must stay in the order of the Panel values. Positions of controls count
 * from inside their panel, while those of panels, cars and hot spots count from the corner of the
 * field. Apart from shownAtStart there is no logic here.
 */
#include "app/layout.h"

#include <string>

#include "model/figures.h"

namespace model {

namespace {

using ui::Align;
using ui::Font;
using ui::Kind;
constexpr render::Rgb kBlack = render::kBlack;
constexpr render::Rgb kWhite = render::kWhite;
// The patch of the backdrop, 230 by 123 from its top left corner, that all the panels but the
// clock and the rules screen name as their source. It is exactly the size of the ledger, while the
// notice, at 376 by 239, is larger than the patch. The clock instead names the patch it covers
// itself, so its source must change along with its place.
constexpr render::Rect kGold{0, 0, 230, 123};

// The font's own default values. The hot spots name it too, since a row must fill every column
// even where it has no text to show.
constexpr Font kDefault{};
// The names give the face, the size without its decimal point, and the style: kArial975B is Arial
// at 9.75 with the first of the two flags set, and BI has both set.
constexpr Font kArial12BI{"Arial", 12, true, true};
constexpr Font kArial975B{"Arial", 9.75, true, false};
constexpr Font kArial9B{"Arial", 9, true, false};
constexpr Font kArial9BI{"Arial", 9, true, true};
constexpr Font kArial1125B{"Arial", 11.25, true, false};
constexpr Font kArial825{"Arial", 8.25, false, false};
constexpr Font kTimes1575BI{"Times New Roman", 15.75, true, true};
constexpr Font kTimes2025BI{"Times New Roman", 20.25, true, true};

// Panels as plain numbers, because the panel column of a control row is an int that must also be
// able to say "no panel", which Panel has no value for here.
constexpr int kNotice = static_cast<int>(Panel::notice);
constexpr int kBankruptcy = static_cast<int>(Panel::bankruptcy);
constexpr int kNewLocation = static_cast<int>(Panel::newLocation);
constexpr int kCoverage = static_cast<int>(Panel::coverage);
constexpr int kDayMenu = static_cast<int>(Panel::dayMenu);
constexpr int kLedger = static_cast<int>(Panel::ledger);
constexpr int kClock = static_cast<int>(Panel::clock);
constexpr int kRules = static_cast<int>(Panel::rules);
// Stands for the play field. It equals no panel's index, so tabStops never lists a control that
// lies directly on the field, and it must not be used to index the panel table.
constexpr int kField = -1;

} // namespace

// The tables keep one row a line.
// clang-format off
const std::array<PanelRow, kPanels> kPanelRows{{
    {Panel::notice, "picbestviewed", {132, 0, 376, 239}, true, true, kGold},
    {Panel::bankruptcy, "picholdbankrupt", {132, 0, 376, 239}, true, false, kGold},
    {Panel::newLocation, "picholdnewlocat", {132, 0, 376, 239}, true, false, kGold},
    {Panel::coverage, "picholdcoverage", {132, 0, 374, 239}, true, false, kGold},
    {Panel::dayMenu, "picholdstrtquit", {132, 0, 376, 239}, true, true, kGold},
    {Panel::ledger, "picholdstats", {2, 5, 230, 123}, false, true, kGold},
    {Panel::clock, "picholdclock", {579, 54, 60, 78}, false, true, {579, 54, 60, 78}},
    {Panel::rules, "picrules", {0, 0, 640, 480}, true, false, {0, 0, 0, 0}},
}};

// Each row names the control twice: in the game's words, and as scripts know it.
#define ROW(id, name, kind, panel, x, y, w, h, text, font, fore, back, align, border, maxlen, enabled) \
    ControlRow {                                                                                   \
        ControlId::id, name, Kind::kind, panel, {x, y, w, h}, text, font, fore, back, Align::align, \
            border, maxlen, enabled                                                                \
    }

// A rectangle counts from inside its panel's border: the locations label at 3, 10 on the
// borderless clock at 579, 54 lies at 582, 64 on the field. Buttons meant as one row need the same
// top, as Tab goes by top first: at 174 on the day menu it meets backToDay, quitForTheDay, then
// history. The ledger's values are 15 high but 14 apart, so neighbouring boxes share one pixel
// line. Text is kept as a bare pointer and must outlive the table. Too many rows fail to compile,
// but a missing one leaves a value-initialised row at the end.
const std::array<ControlRow, kControls> kControlRows{{
    ROW(noticeOk, "cmdbestviewed", button, kNotice, 147, 157, 76, 22, "OK", kDefault, kBlack, ui::kLightOrange, centre, false, 0, true),
    ROW(noticeText, "lblbestviewed", label, kNotice, 18, 6, 336, 140, "", kDefault, kBlack, kWhite, left, false, 0, true),
    ROW(closureOk, "cmdbankruptok", button, kBankruptcy, 133, 177, 90, 30, "OK", kArial12BI, kBlack, ui::kLightOrange, centre, false, 0, true),
    ROW(closureText, "lblbankrupt", label, kBankruptcy, 12, 43, 360, 90,
        "Your company is in serious debt, with no signs of recovery.  Unfortunately, we must force "
        "closure of this business location.  Why don't you sort out some things, get yourself "
        "together, re-enter Tovrin and Start A New Business",
        kArial975B, kBlack, kWhite, left, false, 0, true),
    ROW(closureTitle, "lblsorry", label, kBankruptcy, 147, 6, 61, 27, "Sorry!", kTimes1575BI, ui::kRed, kWhite, left, false, 0, true),
    ROW(newLocationOk, "cmdlocationok", button, kNewLocation, 133, 178, 90, 30, "OK", kArial12BI, kBlack, ui::kLightOrange, centre, false, 0, true),
    ROW(newLocationReason, "lbllocationwhy", label, kNewLocation, 39, 39, 297, 20, "", kDefault, ui::kBlue, kWhite, centre, false, 0, true),
    ROW(newLocationTitle, "lblcongratulations", label, kNewLocation, 102, 6, 153, 27, "Congratulations", kTimes1575BI, ui::kRed, kWhite, left, false, 0, true),
    ROW(newLocationText, "lblcongratlocat", label, kNewLocation, 9, 69, 360, 90,
        "You have gained a new business location.  You will now be operating from your new "
        "location.  All totals will be reset to zero, with a beginning balance of ${start}.  The "
        "number of locations you currently own is reported on the right panel.",
        kArial975B, kBlack, kWhite, left, false, 0, true),
    ROW(coverageOk, "cmdcoverageok", button, kCoverage, 140, 205, 58, 24, "OK", kDefault, kBlack, ui::kButtonFace, centre, false, 0, true),
    ROW(coverageEntry, "txtcoverage", entry, kCoverage, 120, 161, 106, 22, "0", kArial9B, kBlack, kWhite, right, false, 7, true),
    ROW(currentCoverage, "lblavailcoverage", label, kCoverage, 23, 102, 309, 25, "", kArial1125B, ui::kRed, kWhite, centre, false, 0, true),
    ROW(availableFunds, "lblavailfunds", label, kCoverage, 23, 128, 309, 25, "", kArial1125B, ui::kRed, kWhite, centre, false, 0, true),
    ROW(coverageInstructions, "lblentercoverage", label, kCoverage, 8, 3, 358, 103, kCoverageInstructions.data(),
        kArial975B, kBlack, kWhite, left, false, 0, true),
    ROW(newDay, "cmdnewday", button, kDayMenu, 98, 60, 190, 30, "Start A New Day", kArial12BI, kBlack, ui::kLightOrange, centre, false, 0, true),
    ROW(newBusiness, "cmdnewbus", button, kDayMenu, 98, 102, 190, 60, "Start A New Business (Close current location )", kArial12BI, kBlack, ui::kLightOrange, centre, false, 0, true),
    ROW(quitForTheDay, "cmdquitday", button, kDayMenu, 98, 174, 190, 30, "Quit For The Day", kArial12BI, kBlack, ui::kLightOrange, centre, false, 0, true),
    ROW(dayMenuTitle, "lblholdstrtquit", label, kDayMenu, 0, 0, 372, 64, "What Would You Like To Do?", kTimes2025BI, kBlack, kWhite, centre, false, 0, true),
    ROW(ledgerTitles, "lblstats", label, kLedger, 2, 0, 146, 123, "", kArial9B, kBlack, kWhite, left, false, 0, true),
    // The values one title line (14 pixels) apart, each on its title's line.
    ROW(beginningBalance, "lblbeginbal", label, kLedger, 148, 1, 78, 15, "$0", kArial9B, kBlack, kWhite, right, true, 0, true),
    ROW(coverageLeft, "lblcoverage", label, kLedger, 148, 15, 78, 15, "0", kArial9B, kBlack, kWhite, right, true, 0, true),
    ROW(parkingIncome, "lblparking", label, kLedger, 148, 29, 78, 15, "0", kArial9B, kBlack, kWhite, right, true, 0, true),
    ROW(uninsuredCollisions, "lbluninscollis", label, kLedger, 148, 43, 78, 15, "0", kArial9B, kBlack, kWhite, right, true, 0, true),
    ROW(tickets, "lbltickets", label, kLedger, 148, 57, 78, 15, "0", kArial9B, kBlack, kWhite, right, true, 0, true),
    ROW(busFares, "lblbusfare", label, kLedger, 148, 71, 78, 15, "0", kArial9B, kBlack, kWhite, right, true, 0, true),
    ROW(complaints, "lblcomplaints", label, kLedger, 148, 85, 78, 15, "0", kArial9B, kBlack, kWhite, right, true, 0, true),
    ROW(endingBalance, "lblendbal", label, kLedger, 148, 99, 78, 15, "$0", kArial9B, kBlack, kWhite, right, true, 0, true),
    ROW(locationsTitle, "lblltitllocations", label, kClock, 3, -1, 55, 20, "Locations", kArial9B, kBlack, kWhite, centre, false, 0, true),
    ROW(locations, "lbllocations", label, kClock, 3, 10, 55, 20, "", kArial9B, ui::kBlue, kWhite, centre, false, 0, true),
    ROW(daysTitle, "lbldays", label, kClock, 4, 28, 53, 16, "Days", kArial9BI, kBlack, kWhite, centre, false, 0, true),
    ROW(businessDay, "lblbusday", label, kClock, 3, 41, 53, 16, "", kArial9BI, ui::kBlue, kWhite, centre, false, 0, true),
    ROW(waitClock, "lblduration", label, kClock, 4, 58, 49, 19, "00:00", kArial12BI, kBlack, kWhite, centre, false, 0, true),
    ROW(exitRules, "cmdexitrules", button, kRules, 536, 6, 76, 29, "Exit Rules", kArial975B, kBlack, ui::kLightOrange, centre, false, 0, true),
    // The text box fills the rules screen inside its border, so its scroll bar shows whole.
    ROW(rulesText, "txtmain", textview, kRules, 0, 0, 636, 476, "", kArial825, ui::kDarkRed, ui::kLightYellow, left, false, 0, true),
    ROW(sidewaysArrow, "imgdirect0", hotspot, kField, 410, 120, 58, 26, "", kDefault, kBlack, kWhite, left, false, 0, false),
    ROW(upArrow, "imgdirect1", hotspot, kField, 424, 101, 27, 18, "", kDefault, kBlack, kWhite, left, false, 0, false),
    ROW(rulesHotSpot, "imgrules", hotspot, kField, 582, 6, 56, 21, "", kDefault, kBlack, kWhite, left, false, 0, true),
    ROW(quitHotSpot, "imgquitgame", hotspot, kField, 586, 30, 46, 23, "", kDefault, kBlack, kWhite, left, false, 0, true),
    // Beside the menu's buttons, which keep their places, in line with the last of them.
    ROW(history, "cmdhistory", button, kDayMenu, 300, 174, 64, 30, "History", kArial9BI, kBlack, ui::kLightOrange, centre, false, 0, true),
    // In the free corners, clear of every button.
    ROW(backToDay, "cmdbacktoday", button, kDayMenu, 8, 174, 64, 30, "Back to the day", kArial9BI, kBlack, ui::kLightOrange, centre, false, 0, true),
    ROW(backToMenu, "cmdbacktomenu", button, kCoverage, 250, 205, 110, 24, "Back to the menu", kArial9BI, kBlack, ui::kLightOrange, centre, false, 0, true),
}};

#undef ROW

// Speaks for the control alone, not for its panel, whose own row says whether it shows. A new
// control shows from the start unless it is named here. The two ways back are enabled in their
// rows but hidden, and tabStops passes over them until they are made visible.
bool shownAtStart(ControlId id) {
    return id != ControlId::backToDay && id != ControlId::backToMenu;
}

// Left and top of each car, indexed by car number. The twelve cars fill the twelve bays, one each,
// but not in bay order: car 0 starts in bay 3 and car 1 in bay 0. Some stand a pixel or two off
// the bay's own figures, as car 6 at 522, 385 does in bay 10 at 520, 385, so a start place cannot
// be matched to a bay by equality.
const std::array<Place, kCars> kCarStart{{{2, 435},
                                       {2, 285},
                                       {132, 385},
                                       {132, 335},
                                       {2, 335},
                                       {132, 435},
                                       {522, 385},
                                       {522, 286},
                                       {522, 335},
                                       {132, 286},
                                       {1, 385},
                                       {520, 433}}};

// Bays are numbered down each column of four, then on to the next column to the right. Bay n is in
// column n / 4 and row n % 4, with its top at 285 + 50 * (n % 4): bay 6 is column 1, row 2, so
// left 132 and top 385.
const std::array<Place, kCars> kCarBays{{{2, 285},
                                      {2, 335},
                                      {2, 385},
                                      {2, 435},
                                      {132, 285},
                                      {132, 335},
                                      {132, 385},
                                      {132, 435},
                                      {520, 285},
                                      {520, 335},
                                      {520, 385},
                                      {520, 435}}};

// Left edges only, indexed by customer. Customers 0 to 5 run from 246 leftwards in steps of 49
// down to 1, and customers 6 to 11 from 592 leftwards in steps of 48 down to 352. The space
// between 246 and 352 parts the two groups, and the order is not left to right across the field.
const std::array<int, kCustomers> kCustomerLefts{246, 197, 148, 99, 50, 1, 592, 544, 496, 448, 400, 352};

// clang-format on

} // namespace model
