// The history file and the other files the game keeps, for tovrin-script built for WASI: the
// same answers as the desktop's POSIX code (src/files/history_file.cpp) from the C library,
// without the links, permissions and temporary names WASI cannot give.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/stat.h>

#include "files/history_file.h"

namespace files {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

std::optional<std::string> readRegularFile(const std::string& path, std::size_t limit) {
    if (!isRegularFile(path)) return std::nullopt;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    // A chunk at a time, so a large limit costs only what the file holds.
    std::string bytes;
    char chunk[64 * 1024];
    while (bytes.size() < limit) {
        const std::size_t n = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), f);
        bytes.append(chunk, n);
        if (n == 0) break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

bool replaceFileText(const std::string& path, std::string_view text) {
    // Only a regular file is replaced, as on the desktop; the new text goes in whole by a rename.
    if (exists(path) && !isRegularFile(path)) return false;
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

std::string damagedPath(const std::string& path) {
    return path + ".bad";
}

bool keepDamaged(const std::string& path) {
    if (!isRegularFile(path)) return true;
    const auto bytes = readRegularFile(path, SIZE_MAX);
    return bytes && replaceFileText(damagedPath(path), *bytes);
}

} // namespace files
