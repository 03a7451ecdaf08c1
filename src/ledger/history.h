#pragma once
// The business history file: four lines (ending balance, coverage, day number, locations).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/world.h"

namespace ledger {

// Reading stops after this many bytes, so a huge or binary file is just a damaged one.
inline constexpr std::size_t kHistoryReadLimit = 4096;

// The number conversion shared by the history reader and the coverage entry: blanks around the
// number are ignored, a decimal fraction is rounded half to even, and empty or non-numeric text
// or a value outside the 32-bit range gives nothing.
std::optional<int32_t> parseWhole(std::string_view text);

// Reads up to four lines of the file at `path` into `lines` and returns how many it read: 4 on
// success, fewer when the file is missing, unreadable or short. A CR LF, a lone CR or a lone LF
// ends a line.
int readHistoryLines(const std::string& path, std::array<std::string, 4>& lines);

// Replaces the file at `path` with the four values, one CR LF line each, through a temporary
// file in the same folder; false when it could not be written (the old file is then intact).
bool writeHistoryValues(const std::string& path, const std::array<int32_t, 4>& values);

// Writes the ending balance, the coverage, the business day and the locations; a failure is
// told in a message box.
void saveHistory(model::World& w);

// The new-day read of "Start A New Day", with its fallback to a new business.
void readHistoryForNewDay(model::World& w);

// The new-business read of "Start A New Business": only the number of locations is taken.
void readLocationsForNewBusiness(model::World& w);

} // namespace ledger
