// The history file's four values read and written through whichever file code the program
// has: the desktop's POSIX code, or the C library's under WASI.

#include <cstdint>
#include <string>

#include "files/history_file.h"

namespace files {

int readHistoryLines(const std::string& path, std::array<std::string, 4>& lines) {
    const auto read = readRegularFile(path, kHistoryBytes);
    return read ? historyLines(*read, lines) : 0;
}

bool writeHistoryValues(const std::string& path, const std::array<std::int32_t, 4>& values) {
    std::string text;
    for (std::int32_t v : values)
        text += std::to_string(v) + "\r\n";
    return replaceFileText(path, text);
}

} // namespace files
