#pragma once
// A bal.tvn the player loads into the page: read by the desktop's reader and limits, shown for
// the player to confirm, and put in place of the stored business only with a copy of that one
// kept as bal.tvn.bad first.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/world.h"
#include "storage/storage.h"

namespace web {

// What the check of a loaded file found: the four values (ending balance, coverage, the last
// business day played, locations) and the lines that show them, or only the lines saying why
// the file is refused.
struct LoadCheck {
    std::optional<std::array<std::int32_t, 4>> values;
    std::string text;
};

// Reads the first bytes of a loaded file (at least files::kHistoryBytes of them, or the whole
// file) whose whole size is `size`, as a new day reads bal.tvn; a file it cannot read, an empty
// one and one larger than the history's read limit are refused.
LoadCheck checkLoadedHistory(std::string_view head, std::uint64_t size);

// Whether the game holds a day's business: from the new day's read until the day is left.
bool dayInHand(const model::World& w);

// Why no business can be loaded now, or nothing when one can: while the game holds a day's
// business (from the new day's read until the day is left) the day's end would write over it.
std::optional<std::string> loadRefusedNow(const model::World& w);

// Keeps the stored bal.tvn as bal.tvn.bad, then stores `file` (a file checkLoadedHistory took)
// as bal.tvn. False with the reason in `text` when either could not be done: the stored
// business is then where it was.
bool replaceBusiness(storage::Storage& s, std::string_view file, std::string& text);

} // namespace web
