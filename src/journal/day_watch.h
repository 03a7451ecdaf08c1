#pragma once
// Tells when a day has ended and how, for the journal: from the days the rules note as they end
// them, and from the bus that has crossed the field at the end of a day played out.

#include <optional>

#include "app/world.h"
#include "journal/journal.h"

namespace journal {

struct DayWatch {
    bool running = false; // a day has been dealt and has not ended yet
};

// The day that ended since the last call, without its time: `closing` tells that the window
// was closed or the program stopped. A day ends once; the next day is watched once its cars
// are dealt and its coverage bought. Takes the notes of the World's closed days.
std::optional<DayEntry> watchDay(DayWatch& watch, model::World& w, bool closing);

} // namespace journal
