#pragma once
// The rules by which the business history's bytes become its four lines, wherever the bytes
// come from: the desktop's file or the browser's storage.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace files {

// Reading stops after this many bytes, so a huge or binary file is just a damaged one.
inline constexpr std::size_t kHistoryReadLimit = 4096;

// The bytes the history reader takes from a file: one more than it reads as lines, so a file
// cut off there is still known to be too long.
inline constexpr std::size_t kHistoryBytes = kHistoryReadLimit + 1;

// Reads up to four lines of the history's bytes (the first kHistoryBytes of them are looked at)
// into `lines` and returns how many it read: 4 on success, fewer when the text is short. A line
// ends at LF, at CR LF, at a run of CRs before an LF, or at a lone CR. A UTF-8 byte-order mark
// at the start is skipped, and so are blank lines before the first value as long as four lines
// remain after them; a blank line among the values stays a line of its own.
int historyLines(std::string_view bytes, std::array<std::string, 4>& lines);

} // namespace files
