#include "panels/daymenu.h"

#include <cstdint>

#include "ledger/history.h"
#include "ledger/ledger.h"
#include "lot/phase.h"
#include "model/fixed.h"

namespace panels {

namespace {

using model::ControlId;
using model::DayEnd;
using model::kCoverageLimit;
using model::Panel;

constexpr model::Money kPenalty = model::price(model::Price::penalty);

enum class Tell { withMessage, silently };

// A day is left once. The first time, customers still in line cost 20, taken straight off the
// ending balance (no event, so no threshold test) and carried on by the history file written
// next, and the day's play stops. A day already left costs and writes nothing more; a new
// business that dropped the day is written, without a penalty.
void leaveDay(model::Rules w, Tell tell) {
    model::GameState& s = w.state;
    if (s.dayEnd == DayEnd::left) return;
    if (s.dayEnd == DayEnd::none) {
        if (s.currentCustomer < model::kCustomers) {
            s.endingBalance = ledger::saturate(int64_t{s.endingBalance} - kPenalty);
            if (tell == Tell::withMessage)
                model::showMessage(
                    w, {model::withPrices("You still have customers waiting.  ${penalty}"),
                        "will be deducted from your earnings", "for poor customer service."});
        }
        model::noteDayClosed(w, model::DayClosing::left);
        lot::endPlay(w);
    }
    s.dayEnd = DayEnd::left;
    ledger::saveHistory(w);
}

// The three forms of the coverage panel for a new day.
void setUpNewDay(model::Rules w) {
    const model::GameState& s = w.state;
    model::ControlState& entry = w.control(ControlId::coverageEntry);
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
                       model::withPrices(model::kCoverageInstructions));
        entry.visible = true;
    } else {
        model::setText(w, ControlId::availableFunds, " ");
        model::setText(w, ControlId::currentCoverage,
                       "Current Coverage: " + ledger::money(s.coverage));
        model::setText(w, ControlId::coverageInstructions,
                       model::withPrices("You have more than enough Insurance Coverage for now.  "
                                         "Insurance Coverage cannot exceed ${coveragelimit} at "
                                         "any given time."));
        entry.visible = false;
    }
}

} // namespace

void openDayMenu(model::Rules w) {
    model::setText(w, ControlId::dayMenuTitle, "What Would You Like To Do?");
    model::showOnlyPanel(w, Panel::dayMenu);
}

// The day left is written first, so the new day reads back what it wrote (or, when that could
// not be written, what the file held).
void startNewDay(model::Rules w) {
    w.state.newBusiness = false;
    if (w.state.dealt) leaveDay(w, Tell::withMessage);
    model::emit(w, model::ReadHistory{model::HistoryReader::newDay});
}

void openNewDay(model::Rules w, const model::HistoryLines& read) {
    ledger::takeHistoryForNewDay(w, read);
    setUpNewDay(w);
    model::showOnlyPanel(w, Panel::coverage);
}

// A new business drops the day in progress and the old balance without writing anything; its
// $200 is also what the history file stores until its first day is played. The dropped day
// books nothing more and owes no penalty.
void startNewBusiness(model::Rules w) {
    model::GameState& s = w.state;
    if (s.dayOpen && s.dayEnd == DayEnd::none) {
        model::noteDayClosed(w, model::DayClosing::dropped);
        lot::endPlay(w);
    }
    s.dayEnd = DayEnd::dropped;
    s.newBusiness = true;
    s.businessDay = 1;
    s.beginningBalance = model::kStartingBalance;
    s.endingBalance = model::kStartingBalance;
    s.coverage = 0;
    model::setText(w, ControlId::availableFunds,
                   "Available Funds: " + ledger::money(s.beginningBalance));
    model::setText(w, ControlId::currentCoverage, " ");
    model::setText(w, ControlId::coverageInstructions,
                   model::withPrices(model::kNewCoverageInstructions));
    w.control(ControlId::coverageEntry).visible = true;
    model::showOnlyPanel(w, Panel::coverage);
    model::emit(w, model::ReadHistory{model::HistoryReader::newBusiness});
}

void quitForTheDay(model::Rules w) {
    if (w.state.dayOpen) leaveDay(w, Tell::withMessage);
    model::requestQuit(w);
}

// Nobody is there to read a message any more, so none is shown and none waits. On the closure's
// panel this is its OK: the closure has written the history, and nothing more is charged.
void quitAtOnce(model::Rules w) {
    if (w.state.dayOpen && !w.panel(Panel::bankruptcy).visible) leaveDay(w, Tell::silently);
    w.messages.clear();
    w.play.quitRequested = true;
    w.play.ended = true;
}

// The location was closed and the history written when the debt limit was passed.
void acceptClosure(model::Rules w) {
    model::requestQuit(w);
}

} // namespace panels
