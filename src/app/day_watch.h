#pragma once
// Tells when a day has ended and how, for the journal, from the days the rules close as they end
// them (the DayClosed effect): a day ends once, and only a day that was under way.

#include <optional>

#include "journal/journal.h"
#include "model/effect.h"
#include "model/state.h"

namespace model {
struct World;
}

namespace app {

struct DayWatch {
    bool running = false; // a day has been dealt and has not ended yet
    bool ended = false;   // a day ended since the last look: the next is taken up after it
    bool held = false;    // the way back holds the days closed: a new business may be undone
    bool closing = false; // the window is being closed, or the program stopped
    bool failed = false;  // a line could not be added to the journal, told once
};

// A day the rules closed, as it stood then: its entry, without its time, when the watch had a
// day running (a day ends once).
std::optional<journal::DayEntry> dayClosed(DayWatch& watch, model::DayClosing how,
                                           const model::GameState& state);

// After every input and step: the next day is under way once its cars are dealt and its
// coverage bought.
void watchDay(DayWatch& watch, const model::World& w);

} // namespace app
