#pragma once
// The business history file: four lines (ending balance, coverage, day number, locations).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/rules.h"

namespace ledger {

// The number conversion shared by the history reader and the coverage entry: blanks around the
// number are ignored, a decimal fraction is rounded half to even, and empty or non-numeric text
// or a value outside the 32-bit range gives nothing.
std::optional<int32_t> parseWhole(std::string_view text);

// Writes the ending balance, the coverage, the business day and the locations; a failure is
// told in a message box.
void saveHistory(model::Rules w);

// The new-day read of "Start A New Day", with its fallback to a new business. The fallback keeps
// a copy of a damaged file (see Services::keepDamagedHistory) before it writes the new business's
// file, and leaves the file alone when no copy could be made.
void readHistoryForNewDay(model::Rules w);

// The new-business read of "Start A New Business": only the number of locations is taken.
void readLocationsForNewBusiness(model::Rules w);

} // namespace ledger
