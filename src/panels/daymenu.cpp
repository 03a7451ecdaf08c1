#include "panels/daymenu.h"

#include <cstdint>

#include "ledger/history.h"
#include "ledger/ledger.h"
#include "panels/coverage.h"

namespace panels {

namespace {

using app::C;
using app::Panel;

constexpr app::Long kPenalty = 20;
constexpr app::Long kCoverageLimit = 100;

// Leaving a day with customers still in line costs 20, taken straight off the ending balance
// (no event, so no threshold test) and carried on by the history file written next.
void leaveday(app::World& w) {
    if (w.s.curcust < 12) {
        w.s.endbal = ledger::saturate(int64_t{w.s.endbal} - kPenalty);
        app::showMessage(w, {"You still have customers waiting.  $20",
                             "will be deducted from your earnings", "for poor customer service."});
    }
    ledger::writehistory(w);
}

// The three forms of the coverage panel for a new day.
void setupnewday(app::World& w) {
    const app::GameState& s = w.s;
    ui::Control& entry = w.ctl(C::txtcoverage);
    entry.text = "0";
    if (s.begbal <= 0) {
        app::setText(w, C::lblavailfunds, "Available Funds: " + ledger::money(s.begbal));
        app::setText(w, C::lblavailcoverage, " ");
        app::setText(w, C::lblentercoverage,
                     "You have no funds available to purchase insurance coverage for this "
                     "business day.");
        entry.visible = false;
    } else if (s.coverage < kCoverageLimit) {
        app::setText(w, C::lblavailfunds, "Available Funds: " + ledger::money(s.begbal));
        app::setText(w, C::lblavailcoverage, "Current Coverage: " + ledger::money(s.coverage));
        app::setText(w, C::lblentercoverage, std::string(kEnterCoverageText));
        entry.visible = true;
    } else {
        app::setText(w, C::lblavailfunds, " ");
        app::setText(w, C::lblavailcoverage, "Current Coverage: " + ledger::money(s.coverage));
        app::setText(w, C::lblentercoverage,
                     "You have more than enough Insurance Coverage for now.  Insurance Coverage "
                     "cannot exceed $100 at any given time.");
        entry.visible = false;
    }
}

} // namespace

void imgquitgame_Click(app::World& w) {
    app::setText(w, C::lblholdstrtquit, "What Would You Like To Do?");
    showCyclePanel(w, Panel::picholdstrtquit);
}

void cmdnewday_Click(app::World& w) {
    w.s.newbusiness = false;
    if (w.s.dealt) leaveday(w);
    ledger::newdayread(w);
    setupnewday(w);
    showCyclePanel(w, Panel::picholdcoverage);
}

// A new business drops the day in progress and the old balance without writing anything.
void cmdnewbus_Click(app::World& w) {
    app::GameState& s = w.s;
    s.newbusiness = true;
    s.busday = 1;
    s.begbal = 200;
    s.coverage = 0;
    app::setText(w, C::lblavailfunds, "Available Funds: " + ledger::money(s.begbal));
    app::setText(w, C::lblavailcoverage, " ");
    app::setText(w, C::lblentercoverage, std::string(kEnterNewCoverageText));
    ledger::newbusread(w);
    w.ctl(C::txtcoverage).visible = true;
    showCyclePanel(w, Panel::picholdcoverage);
}

void cmdquitday_Click(app::World& w) {
    if (w.s.dayopen) leaveday(w);
    app::requestQuit(w);
}

// The location was closed and the history written when the debt limit was passed.
void cmdbankruptok_Click(app::World& w) {
    app::requestQuit(w);
}

} // namespace panels
