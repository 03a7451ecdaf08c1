#pragma once
// The history view of the days played: it reads the journal as it opens and shows it until it
// is closed. While it shows, the clock stands still.

#include "app/world.h"

namespace journal {

void openHistory(model::World& w);
void closeHistory(model::World& w);

} // namespace journal
