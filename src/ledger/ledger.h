#pragma once
// Ledger events, the statistics panel and the two thresholds.

#include <cstdint>
#include <string>

#include "model/rules.h"

namespace ledger {

using model::saturate;

// Numbers as the player reads them: plain digits with a leading minus, "$" before a balance
// and before its minus sign ("$-35").
std::string number(int64_t v);
std::string money(int64_t v);

// Shows every field of the statistics panel and the clock panel's two counters.
void showLedger(model::Rules w);

// Books an event: records it as the last one, changes its total, recomputes the ending balance
// and tests the new-location and closure thresholds.
void book(model::Rules w, model::Event event);

} // namespace ledger
