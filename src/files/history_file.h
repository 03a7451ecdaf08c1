#pragma once
// The business history file on disk: reading its lines without ever waiting, and replacing it
// without clobbering anything but the file itself.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "files/history_lines.h"

namespace files {

// Up to `limit` bytes of the regular file at `path` (through links, to the file they point to),
// read without ever waiting: the open cannot block on a named pipe and only a regular file is
// read. Nothing when there is no regular file there or it cannot be read.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit);

// Reads up to four lines of the file at `path` into `lines` by historyLines' rules and returns
// how many it read: 4 on success, fewer when the file is missing, unreadable, not a regular file
// or short.
int readHistoryLines(const std::string& path, std::array<std::string, 4>& lines);

// Replaces the file at `path` with the four values, one CR LF line each. When `path` is a
// symbolic link the file it points to is replaced and the link stays. The new content goes to
// a freshly made temporary file beside that file, takes its permissions and is renamed over
// it. False when it could not be written, or when `path` names something other than a regular
// file (a folder, a pipe, a device); the old file is then intact.
bool writeHistoryValues(const std::string& path, const std::array<std::int32_t, 4>& values);

// Replaces the file at `path` with `text` as writeHistoryValues replaces the history file:
// through a link, keeping its permissions, in one rename. Other files the game keeps (the
// settings) are written the same way.
bool replaceFileText(const std::string& path, std::string_view text);

// Where keepDamaged keeps a copy: beside the history file, under the same name plus ".bad".
std::string damagedPath(const std::string& path);

// Copies the regular file at `path` (through a link, to the file it points to) to
// damagedPath(path), replacing an older copy, before a damaged history is overwritten. True
// when nothing would be lost by replacing the file: the copy was made, or there is no regular
// file to keep. False when a regular file is there but could not be copied.
bool keepDamaged(const std::string& path);

} // namespace files
