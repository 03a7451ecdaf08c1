#include "files/history_file.h"

namespace files {

namespace {

// Free names are looked for this far; a folder holding that many is not the player's.
constexpr int kMaxBeside = 999;

} // namespace

std::string damagedName(std::string_view name) {
    return std::string(name) + ".bad";
}

int readHistoryLines(storage::Storage& files, std::string_view name,
                     std::array<std::string, 4>& lines) {
    const storage::Read r = files.read(name, kHistoryBytes);
    // A file longer than the history reads as its first bytes, which tell it is damaged.
    if (r.status != storage::Status::ok && r.status != storage::Status::tooBig) return 0;
    return historyLines(r.bytes, lines);
}

std::string historyText(const std::array<std::int32_t, 4>& values) {
    std::string text;
    for (std::int32_t v : values)
        text += std::to_string(v) + "\r\n";
    return text;
}

bool History::write(const std::array<std::int32_t, 4>& values) {
    return !held && files->replace(name, historyText(values)) == storage::Status::ok;
}

bool History::keepDamaged() {
    // Nothing to keep unless a file is there: a folder or a pipe is no business, and writing
    // the history then fails on its own without touching it.
    const storage::Status there = files->probe(name);
    if (there == storage::Status::missing || there == storage::Status::notRegular) return true;
    held = files->setAside(name, damagedName(name)) != storage::Status::ok;
    return !held;
}

std::string History::moveBeside() {
    // "bal.tvn" becomes "bal-1.tvn": the number goes before the extension, so the file still
    // opens as a history.
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    for (int n = 1; n <= kMaxBeside; ++n) {
        std::string beside = stem + "-" + std::to_string(n) + ext;
        if (files->probe(beside) == storage::Status::missing &&
            files->probe(damagedName(beside)) == storage::Status::missing) {
            name = std::move(beside);
            held = false;
            return name;
        }
    }
    return {};
}

} // namespace files
