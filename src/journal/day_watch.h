#pragma once
// Tells when a day has ended and how, from the outside: it reads the World after every input
// and step, and the rules know nothing of it.

#include <optional>

#include "journal/journal.h"
#include "model/world.h"

namespace journal {

struct DayWatch {
    bool running = false; // a day has been dealt and has not ended yet
    // Its business day and coverage as last seen: a closure for debt resets both in the step
    // that closes the location, before the watch sees them.
    int32_t day = 0;
    model::Money coverage = 0;
};

// The day that ended since the last call, without its time: `closing` tells that the window
// was closed or the program stopped. A day ends once; the next day is watched once it has
// been dealt.
std::optional<DayEntry> watchDay(DayWatch& watch, const model::World& w, bool closing);

} // namespace journal
