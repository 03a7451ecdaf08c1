/*
 * Fills the coverage panel for a new location and turns the amount typed there into the day's
 * premium and coverage. The state is written only once the entry has passed its tests, so a
 * refused amount queues a message and leaves the panel as it was. An accepted one closes the panel
 * and starts the day.
 */
#include "panels/coverage.h"

#include <cstdint>

#include "ledger/history.h"
#include "ledger/ledger.h"
#include "lot/day.h"
#include "model/fixed.h"

namespace panels {

namespace {

using ledger::number;
using model::ControlId;
using model::kCoverageLimit;
using model::Panel;

} // namespace

void acceptNewLocation(model::Rules w) {
    model::setText(w, ControlId::availableFunds,
                   "Available Funds: " + ledger::money(w.state.beginningBalance));
    model::setText(w, ControlId::currentCoverage, " ");
    model::setText(w, ControlId::coverageInstructions,
                   model::withPrices(model::kNewCoverageInstructions));
    // Setting up a day without funds or with full coverage hides the entry, so it is shown again
    // here.
    w.control(ControlId::coverageEntry).visible = true;
    model::showOnlyPanel(w, Panel::coverage);
}

void buyCoverage(model::Rules w) {
    model::GameState& s = w.state;
    const auto entered = ledger::parseWhole(w.control(ControlId::coverageEntry).text);
    // A negative purchase would pay the player, so it is refused like any other non-amount.
    if (!entered || *entered < 0) {
        model::showMessage(w, {"Invalid amount.  Enter a number zero(0) or greater."});
        return;
    }
    const int64_t amount = *entered;
    // Zero passes even with a negative balance, so debt does not block the day.
    if (amount > s.beginningBalance && amount != 0) {
        const int64_t room = kCoverageLimit - s.coverage;
        // With $60 in funds and coverage of 70 the room is 30, so an entry of 80 is answered with
        // 0 to 30.
        const int64_t limit = s.beginningBalance > room ? room : s.beginningBalance;
        model::showMessage(
            w, {"You have $" + number(s.beginningBalance) + " available in your account.",
                "Enter a number from 0 to " + number(limit) + "."});
        return;
    }
    // A new business replaces its coverage and skips the limit: 150 out of $200 is accepted.
    if (s.newBusiness) {
        s.premium = static_cast<model::Money>(amount);
        s.coverage = static_cast<model::Money>(amount);
    } else {
        // Buying nothing is always allowed, so coverage carried above the limit from a new
        // location never locks the player out of the next day.
        const int64_t sum = s.coverage + amount;
        if (amount != 0 && sum > kCoverageLimit) {
            model::showMessage(w,
                               {model::withPrices("Total coverage cannot exceed ${coveragelimit}."),
                                number(s.coverage) + " + " + number(amount) + " = " + number(sum) +
                                    " - Too Much!"});
            return;
        }
        s.premium = static_cast<model::Money>(amount);
        s.coverage = static_cast<model::Money>(sum);
    }
    model::hideCyclePanels(w);
    lot::startDay(w);
}

} // namespace panels
