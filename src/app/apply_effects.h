#pragma once
// The scene: the one place where what the rules decided is drawn into the boxes, played, beeped,
// shown and written.

#include "app/world.h"

namespace app {

// Carries out every effect the rules have given so far, in order, and forgets them: the files
// the rules asked for are read and written through the storage here, and the answers handed
// back to the rules (whose own effects are carried out after).
void applyEffects(model::World& w);
// Adds the day's line to the journal of days (days.tsv, through the storage), stamped with the
// time it is added.
void addToJournal(model::World& w, journal::DayEntry day);
// The journal of days takes the days the rules closed (one line for the day that was under way,
// added to days.tsv through the storage), unless the way back holds them.
void keepClosedDays(model::World& w);
// Carries out the effects, then brings every box and widget in line with the Play: where each
// figure stands and shows, which panels show, every control's text, showing and enabling.
void showPlay(model::World& w);

} // namespace app
