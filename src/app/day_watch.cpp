/*
 * Turns the rules' closing of a day into at most one journal entry. watchDay raises running once a
 * day is under way, dayClosed lowers it and builds the entry from the state it is given, and ended
 * makes the next watchDay return without looking, so the day just closed isn't taken up again.
 */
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
        // Only a day that was left depends on closing: it gives windowClosed with the flag set and
        // quit without it.
        return closing ? Ending::windowClosed : Ending::quit;
    case DayClosing::dropped:
        return Ending::newBusiness;
    case DayClosing::bankrupt:
        return Ending::bankrupt;
    case DayClosing::newLocation:
        return Ending::newLocation;
    case DayClosing::playedOut:
        return Ending::allParked;
    }
    return Ending::quit; // unreachable: every closing is listed above
}

} // namespace

std::optional<DayEntry> dayClosed(DayWatch& watch, model::DayClosing how,
                                  const model::GameState& state) {
    // A second closing of the same day finds running already lowered and yields no entry.
    if (!watch.running) return std::nullopt;
    watch.running = false;
    watch.ended = true;
    return entryOf(state, endingOf(how, watch.closing));
}

void watchDay(DayWatch& watch, const model::World& w) {
    if (watch.ended) {
        watch.ended = false;
        return;
    }
    const model::GameState& s = w.state;
    if (!watch.running)
        watch.running = s.dealt && s.dayOpen && s.dayEnd == model::DayEnd::none &&
                        s.phase != Phase::bus && !w.panel(Panel::coverage).visible &&
                        !w.panel(Panel::newLocation).visible && !w.panel(Panel::bankruptcy).visible;
}

} // namespace app
