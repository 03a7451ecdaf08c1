#pragma once
// The business history as the game keeps it in a storage: its four lines read with the
// history's limit, its four values written whole, and a damaged one set aside, never written
// over.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/history_lines.h"
#include "storage/storage.h"

namespace files {

// The history's name in the data folder.
inline constexpr std::string_view kHistoryName = "bal.tvn";

// Where a damaged history is set aside: the same name plus ".bad".
std::string damagedName(std::string_view name);

// Reads up to four lines of `name` into `lines` by historyLines' rules and returns how many it
// read: 4 on success, fewer when the file is missing, unreadable, not a regular file or short.
int readHistoryLines(storage::Storage& files, std::string_view name,
                     std::array<std::string, 4>& lines);

// The four values as the file holds them: one CR LF line each.
std::string historyText(const std::array<std::int32_t, 4>& values);

// The history of one business in a storage, under the name it is kept by ("bal.tvn", or the
// name beside it the business moved to when a damaged file could not be set aside).
struct History {
    storage::Storage* files;
    std::string name = std::string(kHistoryName);
    // Set while a damaged file the game could not read stays under `name`: nothing is then
    // written there.
    bool held = false;

    int read(std::array<std::string, 4>& lines) { return readHistoryLines(*files, name, lines); }
    // Replaces the file whole; false when it could not be written (or is held), the old file
    // then intact.
    bool write(const std::array<std::int32_t, 4>& values);
    // Before a history the game could not read is replaced: renames it to damagedName(name)
    // (instant, whatever its size). True when nothing would be lost by writing the history now:
    // it was set aside, or there is no file to keep (nothing there, a folder, a pipe). False
    // when it could not be set aside: the file is then held, never written over.
    bool keepDamaged();
    // When a damaged history could not be set aside: moves the business to the first free
    // name beside it ("bal-1.tvn", "bal-2.tvn", ...), which every read and write uses from now
    // on, and returns that name; empty when no free name was found.
    std::string moveBeside();
};

} // namespace files
