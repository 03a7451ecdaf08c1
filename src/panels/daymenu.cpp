#include "panels/daymenu.h"

#include <cstdint>

#include "ledger/history.h"
#include "ledger/ledger.h"

namespace panels {

namespace {

using model::ControlId;
using model::kCoverageLimit;
using model::Panel;

constexpr model::Money kPenalty = 20;

// Leaving a day with customers still in line costs 20, taken straight off the ending balance
// (no event, so no threshold test) and carried on by the history file written next.
void leaveDay(model::World& w) {
    if (w.state.currentCustomer < model::kCustomers) {
        w.state.endingBalance = ledger::saturate(int64_t{w.state.endingBalance} - kPenalty);
        model::showMessage(w,
                           {"You still have customers waiting.  $20",
                            "will be deducted from your earnings", "for poor customer service."});
    }
    ledger::saveHistory(w);
}

// The three forms of the coverage panel for a new day.
void setUpNewDay(model::World& w) {
    const model::GameState& s = w.state;
    ui::Control& entry = w.control(ControlId::coverageEntry);
    entry.text = "0";
    if (s.beginningBalance <= 0) {
        model::setText(w, ControlId::availableFunds,
                       "Available Funds: " + ledger::money(s.beginningBalance));
        model::setText(w, ControlId::currentCoverage, " ");
        model::setText(w, ControlId::coverageInstructions,
                       "You have no funds available to purchase insurance coverage for this "
                       "business day.");
        entry.visible = false;
    } else if (s.coverage < kCoverageLimit) {
        model::setText(w, ControlId::availableFunds,
                       "Available Funds: " + ledger::money(s.beginningBalance));
        model::setText(w, ControlId::currentCoverage,
                       "Current Coverage: " + ledger::money(s.coverage));
        model::setText(w, ControlId::coverageInstructions,
                       std::string(model::kCoverageInstructions));
        entry.visible = true;
    } else {
        model::setText(w, ControlId::availableFunds, " ");
        model::setText(w, ControlId::currentCoverage,
                       "Current Coverage: " + ledger::money(s.coverage));
        model::setText(w, ControlId::coverageInstructions,
                       "You have more than enough Insurance Coverage for now.  Insurance Coverage "
                       "cannot exceed $100 at any given time.");
        entry.visible = false;
    }
}

} // namespace

void openDayMenu(model::World& w) {
    model::setText(w, ControlId::dayMenuTitle, "What Would You Like To Do?");
    model::showOnlyPanel(w, Panel::dayMenu);
}

void startNewDay(model::World& w) {
    w.state.newBusiness = false;
    if (w.state.dealt) leaveDay(w);
    ledger::readHistoryForNewDay(w);
    setUpNewDay(w);
    model::showOnlyPanel(w, Panel::coverage);
}

// A new business drops the day in progress and the old balance without writing anything; its
// $200 is also what the history file stores until its first day is played.
void startNewBusiness(model::World& w) {
    model::GameState& s = w.state;
    s.newBusiness = true;
    s.businessDay = 1;
    s.beginningBalance = model::kStartingBalance;
    s.endingBalance = model::kStartingBalance;
    s.coverage = 0;
    model::setText(w, ControlId::availableFunds,
                   "Available Funds: " + ledger::money(s.beginningBalance));
    model::setText(w, ControlId::currentCoverage, " ");
    model::setText(w, ControlId::coverageInstructions,
                   std::string(model::kNewCoverageInstructions));
    ledger::readLocationsForNewBusiness(w);
    w.control(ControlId::coverageEntry).visible = true;
    model::showOnlyPanel(w, Panel::coverage);
}

void quitForTheDay(model::World& w) {
    if (w.state.dayOpen) leaveDay(w);
    model::requestQuit(w);
}

// The location was closed and the history written when the debt limit was passed.
void acceptClosure(model::World& w) {
    model::requestQuit(w);
}

} // namespace panels
