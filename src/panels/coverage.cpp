#include "panels/coverage.h"

#include <cstdint>

#include "ledger/history.h"
#include "ledger/ledger.h"
#include "lot/day.h"

namespace panels {

namespace {

using app::C;
using app::Panel;
using ledger::number;

constexpr int64_t kCoverageLimit = 100;

} // namespace

void hideCyclePanels(app::World& w) {
    for (Panel p : {Panel::picholdcoverage, Panel::picholdstrtquit, Panel::picholdnewlocat,
                    Panel::picholdbankrupt})
        app::showPanel(w, p, false);
}

void showCyclePanel(app::World& w, Panel shown) {
    hideCyclePanels(w);
    app::showPanel(w, shown, true);
}

void cmdlocationok_Click(app::World& w) {
    app::setText(w, C::lblavailfunds, "Available Funds: " + ledger::money(w.s.begbal));
    app::setText(w, C::lblavailcoverage, " ");
    app::setText(w, C::lblentercoverage, std::string(kEnterNewCoverageText));
    w.ctl(C::txtcoverage).visible = true;
    showCyclePanel(w, Panel::picholdcoverage);
}

void cmdcoverageok_Click(app::World& w) {
    app::GameState& s = w.s;
    const auto entered = ledger::toLong(w.ctl(C::txtcoverage).text);
    // A negative purchase would pay the player, so it is refused like any other non-amount.
    if (!entered || *entered < 0) {
        app::showMessage(w, {"Invalid amount.  Enter a number zero(0) or greater."});
        return;
    }
    const int64_t amount = *entered;
    if (amount > s.begbal && amount != 0) {
        const int64_t room = kCoverageLimit - s.coverage;
        const int64_t limit = s.begbal > room ? room : s.begbal;
        app::showMessage(w, {"You have $" + number(s.begbal) + " available in your account.",
                             "Enter a number from 0 to " + number(limit) + "."});
        return;
    }
    if (s.newbusiness) {
        s.premium = static_cast<app::Long>(amount);
        s.coverage = static_cast<app::Long>(amount);
    } else {
        // Buying nothing is always allowed, so coverage carried above the limit from a new
        // location never locks the player out of the next day.
        const int64_t sum = s.coverage + amount;
        if (amount != 0 && sum > kCoverageLimit) {
            app::showMessage(w, {"Total coverage cannot exceed $100.",
                                 number(s.coverage) + " + " + number(amount) + " = " + number(sum) +
                                     " - Too Much!"});
            return;
        }
        s.premium = static_cast<app::Long>(amount);
        s.coverage = static_cast<app::Long>(sum);
    }
    hideCyclePanels(w);
    lot::startday(w);
}

} // namespace panels
