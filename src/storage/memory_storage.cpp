/*
 * Acts as a folder held in maps and sets that a test fills directly. Reads go through probe and
 * then readSpan, which plays a planted read error; replace and appendLines ask writable before
 * they change anything. A name in `notRegular` counts as no file even when `files` holds it too,
 * and one in `unreadable` matters to a read only when `files` has it.
 */
#include "storage/memory_storage.h"

#include <algorithm>

namespace storage {

namespace {

// `from` must not lie past the end, or the unsigned subtraction below would wrap. `failAt` counts
// from the start of the file, not from `from`.
Read readSpan(const std::string& all, std::size_t from, std::size_t limit,
              std::optional<std::size_t> failAt) {
    Read r;
    const std::size_t end = std::min(all.size(), from + limit);
    // An error at or beyond `end` is never reached. With 8 bytes, `from` 2 and `failAt` 5, three
    // bytes come back; with `failAt` 1, none.
    if (failAt && *failAt < end) {
        r.status = Status::unreadable;
        r.bytes = all.substr(from, *failAt > from ? *failAt - from : 0);
        return r;
    }
    r.status = all.size() - from > limit ? Status::tooBig : Status::ok;
    r.bytes = all.substr(from, end - from);
    return r;
}

} // namespace

Read MemoryStorage::read(std::string_view name, std::size_t limit) {
    if (const Status s = probe(name); s != Status::ok) return {s, {}};
    const auto bad = unreadable.find(name);
    // The lookup cannot miss, since probe says ok only for a name that is in `files`.
    const std::string& all = files.find(name)->second;
    // A mark without a size fails before the first byte; one with a size is left to readSpan.
    if (bad != unreadable.end() && !bad->second) return {Status::unreadable, {}};
    return readSpan(all, 0, limit, bad == unreadable.end() ? std::nullopt : bad->second);
}

Read MemoryStorage::readTail(std::string_view name, std::size_t limit) {
    if (const Status s = probe(name); s != Status::ok) return {s, {}};
    const auto bad = unreadable.find(name);
    const std::string& all = files.find(name)->second;
    if (bad != unreadable.end() && !bad->second) return {Status::unreadable, {}};
    const std::size_t from = all.size() > limit ? all.size() - limit : 0;
    Read r = readSpan(all, from, limit, bad == unreadable.end() ? std::nullopt : bad->second);
    // The span reaches the end of the file, so readSpan says ok; tooBig tells that bytes before it
    // were left out. With 10 bytes and a limit of 4, `from` is 6.
    if (r.status == Status::ok && from > 0) r.status = Status::tooBig;
    return r;
}

Status MemoryStorage::probe(std::string_view name) {
    if (notRegular.contains(name)) return Status::notRegular;
    // A file marked unreadable still counts as ok here; only reading it fails.
    return files.contains(name) ? Status::ok : Status::missing;
}

Status MemoryStorage::writable(std::string_view name) const {
    if (notRegular.contains(name)) return Status::notRegular;
    return unwritable ? Status::failed : Status::ok;
}

Status MemoryStorage::replace(std::string_view name, std::string_view bytes) {
    if (const Status s = writable(name); s != Status::ok) return s;
    files.insert_or_assign(std::string(name), std::string(bytes));
    // A file written anew reads again.
    if (const auto bad = unreadable.find(name); bad != unreadable.end()) unreadable.erase(bad);
    return Status::ok;
}

Status MemoryStorage::appendLines(std::string_view name, std::string_view lines,
                                  std::string_view header) {
    if (const Status s = writable(name); s != Status::ok) return s;
    // A missing name becomes an empty file here, so it gets the header just as an empty one does.
    std::string& file = files[std::string(name)];
    if (file.empty())
        file += header;
    else if (file.back() != '\n')
        file += '\n';
    // After an unfinished "a", appending "b\n" gives "a\nb\n", and the header is not used.
    file += lines;
    return Status::ok;
}

Status MemoryStorage::setAside(std::string_view name, std::string_view asName) {
    const Status there = probe(name);
    if (there == Status::missing) return Status::missing;
    // A regular file under the new name does not stop the move; its bytes are replaced.
    if (unwritable || notRegular.contains(asName)) return Status::failed;
    const std::string from(name), to(asName);
    if (there == Status::notRegular) {
        notRegular.erase(from);
        notRegular.insert(to);
        // Bytes held under the new name go, as what now stands there is no file.
        files.erase(to);
    } else {
        files.insert_or_assign(to, std::move(files.find(name)->second));
        files.erase(from);
    }
    // What could not be read moves along with it.
    unreadable.erase(to);
    if (const auto bad = unreadable.find(name); bad != unreadable.end()) {
        // emplace would keep a mark already on the new name, so that one had to be erased first.
        unreadable.emplace(to, bad->second);
        unreadable.erase(bad);
    }
    return Status::ok;
}

} // namespace storage
