#pragma once
// Ledger events, the statistics panel and the two thresholds.

#include <cstdint>
#include <string>

#include "app/world.h"

namespace ledger {

// A 64-bit sum clamped to the 32-bit range of the ledger's money fields.
app::Long saturate(int64_t v);

// Numbers as the player reads them: plain digits with a leading minus, "$" before a balance
// and before its minus sign ("$-35").
std::string number(int64_t v);
std::string money(int64_t v);

// Shows every field of the statistics panel and the clock panel's two counters.
void showstats(app::World& w);

// Applies the event named in `eventname`, recomputes `endbal` and tests the thresholds.
void applyevent(app::World& w);

} // namespace ledger
