#include "app/day_watch.h"

#include "app/world.h"
#include "model/figures.h"

namespace app {

using journal::DayEntry;
using journal::Ending;
using journal::figureColumn;

namespace {

using model::DayClosing;
using model::Panel;
using model::Phase;

DayEntry entryOf(const model::GameState& s, Ending ending) {
    DayEntry e;
    e.location = s.locations;
    e.day = s.businessDay;
    for (const model::FigureRow& row : model::kFigures)
        e.figures.*figureColumn(row.figure) = s.*row.field;
    e.ending = ending;
    return e;
}

Ending endingOf(DayClosing how, bool closing) {
    switch (how) {
    case DayClosing::left:
        return closing ? Ending::windowClosed : Ending::quit;
    case DayClosing::dropped:
        return Ending::newBusiness;
    case DayClosing::bankrupt:
        return Ending::bankrupt;
    case DayClosing::newLocation:
        return Ending::newLocation;
    }
    return Ending::quit; // unreachable: every closing is listed above
}

// The bus has crossed the field at the end of the day once the phase timer is off in the bus
// phase, and the day was not left first.
bool busGone(const model::World& w) {
    return w.state.phase == Phase::bus && !model::timerOn(w, model::TimerId::phase) &&
           w.state.dayEnd == model::DayEnd::none;
}

} // namespace

std::optional<DayEntry> dayClosed(DayWatch& watch, model::DayClosing how,
                                  const model::GameState& state) {
    if (!watch.running) return std::nullopt;
    watch.running = false;
    watch.ended = true;
    return entryOf(state, endingOf(how, watch.closing));
}

std::optional<DayEntry> watchDay(DayWatch& watch, const model::World& w) {
    if (watch.ended) {
        watch.ended = false;
        return std::nullopt;
    }
    if (watch.running && busGone(w)) {
        watch.running = false;
        return entryOf(w.state, Ending::allParked);
    }
    const model::GameState& s = w.state;
    if (!watch.running)
        watch.running = s.dealt && s.dayOpen && s.dayEnd == model::DayEnd::none &&
                        s.phase != Phase::bus && !w.panel(Panel::coverage).visible &&
                        !w.panel(Panel::newLocation).visible && !w.panel(Panel::bankruptcy).visible;
    return std::nullopt;
}

} // namespace app
