#pragma once
// Every file the game keeps (bal.tvn and its bal.tvn.bad, days.tsv, settings.ini) goes through
// one Storage, so that each is read with a limit and written whole in the same careful way on
// the desktop, in the page and in tests. A storage is rooted at one folder and files are named
// relative to it by a plain name ("bal.tvn"): the data folder holds the business and its
// journal, the settings folder holds settings.ini. Back ends: PosixStorage (the desktop's
// files), MemoryStorage (tests: a map of names to bytes, with failures to order), and the page's
// storage under "tovrin/" (src/web).

#include <cstddef>
#include <string>
#include <string_view>

namespace storage {

// What a storage found or did.
enum class Status {
    ok,
    missing,    // nothing under that name
    notRegular, // something that is not a regular file: a folder, a pipe, a device
    unreadable, // a regular file that could not be read (or not all of it: see Read::bytes)
    tooBig,     // a regular file holding more than the limit; Read::bytes holds the limit's worth
    failed,     // a write, append or rename that did not happen; what was there is intact
};

// A name for a status in a line for the player: "missing", "not a regular file", ...
std::string_view describe(Status s);

struct Read {
    Status status = Status::missing;
    // The bytes read: the whole file when ok, the first (read) or last (readTail) `limit`
    // bytes when tooBig, those read before the error when unreadable; empty otherwise.
    std::string bytes;
};

class Storage {
  public:
    virtual ~Storage() = default;

    // Up to `limit` bytes of the regular file `name` (a link is followed), read without ever
    // waiting: a pipe or a device there is notRegular and never opened for long.
    virtual Read read(std::string_view name, std::size_t limit) = 0;

    // The last `limit` bytes of the regular file `name`, or all of it when it is smaller: a
    // journal grown past its limit is read from its end, so its newest lines are always seen.
    virtual Read readTail(std::string_view name, std::size_t limit) = 0;

    // What is under `name`, without reading it: ok (a regular file, through a link), missing or
    // notRegular.
    virtual Status probe(std::string_view name) = 0;

    // Replaces `name` with `bytes` as one whole: the new bytes go to a temporary file beside it,
    // are flushed to the disk and renamed over it, so a crash leaves the old file or the new one.
    // A link is followed and the file it points to replaced (the link stays); the old file's
    // permissions are kept. Only a regular file, or nothing, is replaced: notRegular otherwise,
    // failed when it could not be written; the old file is then as it was.
    virtual Status replace(std::string_view name, std::string_view bytes) = 0;

    // Adds `lines` (whole lines, each ending in '\n') at the end of `name` in one write, flushed
    // to the disk. A new or empty file gets `header` (a whole line too, or empty) first; a file
    // whose last line was left unfinished (a power cut mid-append) gets a line break first, so
    // that the unfinished line stays a damaged line of its own and the new ones read whole.
    // Only a regular file, or nothing, is appended to.
    virtual Status appendLines(std::string_view name, std::string_view lines,
                               std::string_view header) = 0;

    // Renames `name` to `asName`, replacing a regular file there: instant whatever its size,
    // and the bytes are never copied. A link is renamed itself (what it points to is not
    // touched). ok, missing when there is nothing under `name`, failed when it could not be
    // renamed (`asName` is a folder, the folder is read-only, ...): `name` is then as it was.
    virtual Status setAside(std::string_view name, std::string_view asName) = 0;

    // Where `name` is, as the player would look for it: a path on the desktop, "tovrin/name"
    // in the page. For messages only.
    virtual std::string where(std::string_view name) const = 0;
};

} // namespace storage
