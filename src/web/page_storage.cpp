/*
 * Maps the game's named files onto values the page holds, reached through imported calls. Every
 * operation builds the prefixed key first, and those that must know whether a value exists ask for
 * its size, where a negative answer means missing. Nothing is cached here, so each call sees what
 * the page holds at that moment.
 */
#include "web/page_storage.h"

#include <algorithm>
#include <climits>

#include "web/imports.h"

namespace web {

namespace {

using storage::Read;
using storage::Status;

std::string keyOf(std::string_view name) {
    return std::string(kStoragePrefix) + std::string(name);
}

int sizeOf(const std::string& key) {
    return tovrin_storage_size(key.data(), static_cast<int>(key.size()));
}

// `count` bytes of the value from byte `from` on: only what is asked crosses into the module,
// so a value of megabytes costs the limit, not its size.
std::string bytesAt(const std::string& key, int from, int count) {
    std::string bytes(static_cast<std::size_t>(count), '\0');
    const int n =
        tovrin_storage_read(key.data(), static_cast<int>(key.size()), from, bytes.data(), count);
    // The page's answer is held between 0 and `count`: a negative one gives an empty string, and a
    // short read drops the zero bytes left at the end.
    bytes.resize(static_cast<std::size_t>(std::clamp(n, 0, count)));
    return bytes;
}

int clampedLimit(std::size_t limit) {
    // Sizes cross to the page as int, so a limit such as SIZE_MAX becomes INT_MAX instead of
    // wrapping to a negative number.
    return static_cast<int>(std::min<std::size_t>(limit, INT_MAX));
}

Status written(int result) {
    return result != 0 ? Status::ok : Status::failed;
}

} // namespace

Read PageStorage::read(std::string_view name, std::size_t limit) {
    const std::string key = keyOf(name);
    const int size = sizeOf(key);
    if (size < 0) return {Status::missing, {}};
    const int count = std::min(size, clampedLimit(limit));
    // A value over the limit still gives its beginning: 10 bytes with a limit of 4 return bytes 0
    // to 3 and tooBig.
    return {size > count ? Status::tooBig : Status::ok, bytesAt(key, 0, count)};
}

Read PageStorage::readTail(std::string_view name, std::size_t limit) {
    const std::string key = keyOf(name);
    const int size = sizeOf(key);
    if (size < 0) return {Status::missing, {}};
    const int count = std::min(size, clampedLimit(limit));
    // The same 10 bytes with a limit of 4 give bytes 6 to 9 here, so the first line returned may
    // be cut.
    return {size > count ? Status::tooBig : Status::ok, bytesAt(key, size - count, count)};
}

Status PageStorage::probe(std::string_view name) {
    // The page holds values only: nothing there is a folder or a pipe.
    return sizeOf(keyOf(name)) < 0 ? Status::missing : Status::ok;
}

Status PageStorage::replace(std::string_view name, std::string_view bytes) {
    const std::string key = keyOf(name);
    return written(tovrin_storage_set(key.data(), static_cast<int>(key.size()), bytes.data(),
                                      static_cast<int>(bytes.size())));
}

Status PageStorage::appendLines(std::string_view name, std::string_view lines,
                                std::string_view header) {
    const std::string key = keyOf(name);
    const int size = sizeOf(key);
    std::string text;
    // Missing and empty values both start with the header; a value that holds anything never gets
    // it again.
    if (size <= 0)
        text = header;
    else if (bytesAt(key, size - 1, 1) != "\n")
        text = "\n"; // an unfinished last line stays a line of its own
    text += lines;
    // The header or line break goes in the same call as the lines, so neither can be stored
    // without the other.
    return written(tovrin_storage_append(key.data(), static_cast<int>(key.size()), text.data(),
                                         static_cast<int>(text.size())));
}

Status PageStorage::setAside(std::string_view name, std::string_view asName) {
    const std::string key = keyOf(name), to = keyOf(asName);
    // Asked first because the rename's result can only become ok or failed, and callers treat
    // missing differently.
    if (sizeOf(key) < 0) return Status::missing;
    return written(tovrin_storage_rename(key.data(), static_cast<int>(key.size()), to.data(),
                                         static_cast<int>(to.size())));
}

std::string PageStorage::where(std::string_view name) const {
    return keyOf(name);
}

} // namespace web
