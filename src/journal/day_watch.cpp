#include "journal/day_watch.h"

namespace journal {

namespace {

using model::DayEnd;
using model::Phase;

DayFigures figuresOf(const model::GameState& s) {
    return {s.beginningBalance, s.coverage,    s.parkingIncome, s.collisionCost,
            s.ticketCost,       s.busFareCost, s.complaintCost, s.endingBalance};
}

// The ending balance as the ledger books it, from the day's totals: a closure puts the new
// business's balance in the state, but the totals that closed the location stay.
model::Money bookedBalance(const model::GameState& s) {
    return model::saturate(int64_t{s.beginningBalance} + s.parkingIncome - s.premium -
                           s.collisionCost - s.ticketCost - s.busFareCost - s.complaintCost);
}

std::optional<Ending> endingOf(const model::World& w, bool closing) {
    const model::GameState& s = w.state;
    if (w.panel(model::Panel::bankruptcy).visible) return Ending::bankrupt;
    if (s.dayEnd == DayEnd::left) return closing ? Ending::windowClosed : Ending::quit;
    if (s.dayEnd == DayEnd::dropped) return Ending::newBusiness;
    // The bus has crossed the field once the phase timer is off in the bus phase.
    if (s.phase == Phase::bus && !model::timerOn(w, model::TimerId::phase))
        return Ending::allParked;
    return std::nullopt;
}

} // namespace

std::optional<DayEntry> watchDay(DayWatch& watch, const model::World& w, bool closing) {
    const model::GameState& s = w.state;
    if (!watch.running) {
        // Dealing the cars opens the next day to watch.
        watch.running = s.dealt && s.dayOpen && !endingOf(w, closing) && s.phase != Phase::bus;
        watch.day = s.businessDay;
        watch.coverage = s.coverage;
        return std::nullopt;
    }
    const std::optional<Ending> ending = endingOf(w, closing);
    if (!ending) {
        watch.day = s.businessDay;
        watch.coverage = s.coverage;
        return std::nullopt;
    }
    watch.running = false;
    DayEntry e;
    e.location = s.locations;
    e.day = s.businessDay;
    e.figures = figuresOf(s);
    e.ending = *ending;
    if (*ending == Ending::bankrupt) {
        e.day = watch.day;
        e.figures.coverage = watch.coverage;
        e.figures.endingBalance = bookedBalance(s);
    }
    return e;
}

} // namespace journal
