#pragma once
// The business history file: four lines (ending balance, coverage, day number, locations).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/world.h"
#include "ledger/history_file.h"

namespace ledger {

// The number conversion shared by the history reader and the coverage entry: blanks around the
// number are ignored, a decimal fraction is rounded half to even, and empty or non-numeric text
// or a value outside the 32-bit range gives nothing.
std::optional<app::Long> toLong(std::string_view text);

// Writes `endbal`, `coverage`, `busday` and `locations`; a failure is told in a message box.
void writehistory(app::World& w);

// The new-day read of "Start A New Day", with its fallback to a new business.
void newdayread(app::World& w);

// The new-business read of "Start A New Business": only the number of locations is taken.
void newbusread(app::World& w);

} // namespace ledger
