/*
 * Hands file bytes from addFile to takeFile through one shared map, moving rather than copying
 * them.
 */
#include "web/picture.h"

#include <map>

namespace web {

namespace {

std::map<std::string, std::vector<unsigned char>>& files() {
    static std::map<std::string, std::vector<unsigned char>> kept;
    return kept;
}

} // namespace

void addFile(std::string path, std::vector<unsigned char> bytes) {
    // Adding a path that is still held replaces its bytes.
    files()[std::move(path)] = std::move(bytes);
}

std::optional<std::vector<unsigned char>> takeFile(const std::string& path) {
    const auto it = files().find(path);
    if (it == files().end()) return std::nullopt;
    std::vector<unsigned char> bytes = std::move(it->second);
    // Without the erase, a second take would return the moved-from entry instead of nullopt.
    files().erase(it);
    return bytes;
}

} // namespace web
