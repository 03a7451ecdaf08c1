#pragma once
// The history view of the days played: it reads the journal as it opens and shows it until it
// is closed, one business at a time. While it shows, the clock stands still.

#include "app/world.h"

namespace app {

// Opens on the last business of the journal.
void openHistory(model::World& w);
// Shows the business before (step < 0) or after (step > 0) the one shown, when there is one.
void stepHistory(model::World& w, int step);
void closeHistory(model::World& w);

} // namespace app
