#pragma once
// Ledger events, the statistics panel and the two thresholds.

#include "app/world.h"

namespace ledger {

void applyevent(app::World& w);

} // namespace ledger
