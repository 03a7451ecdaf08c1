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

// Asks for the ending balance, the coverage, the business day and the locations to be written
// to the history file (model::SaveHistory).
void saveHistory(model::Rules w);

// What came of writing the history: a failure is told in a message box, and so is a new business
// kept beside a damaged file that could not be set aside.
void historySaved(model::Rules w, const model::HistorySaved& saved);

// The new-day read of "Start A New Day", with its fallback to a new business, from the lines the
// game read: the fallback asks for the new business's file to replace the damaged one (which is
// set aside first, and never written over).
void takeHistoryForNewDay(model::Rules w, const model::HistoryLines& read);

// The new-business read of "Start A New Business": only the number of locations is taken.
void takeLocationsForNewBusiness(model::Rules w, const model::HistoryLines& read);

} // namespace ledger
