#pragma once
// A storage held in memory, for tests and tools that must never touch the player's files: a
// map of names to bytes, where a test can also put what a real folder may hold (something that
// is not a file, a file that cannot be read, a read error part-way) or make the folder
// unwritable.

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "storage/storage.h"

namespace storage {

class MemoryStorage : public Storage {
  public:
    Read read(std::string_view name, std::size_t limit) override;
    Read readTail(std::string_view name, std::size_t limit) override;
    Status probe(std::string_view name) override;
    Status replace(std::string_view name, std::string_view bytes) override;
    Status appendLines(std::string_view name, std::string_view lines,
                       std::string_view header) override;
    Status setAside(std::string_view name, std::string_view asName) override;
    std::string where(std::string_view name) const override { return std::string(name); }

    // The files, name to bytes.
    std::map<std::string, std::string, std::less<>> files;
    // Names that hold something other than a regular file (a folder, a pipe).
    std::set<std::string, std::less<>> notRegular;
    // Files that are there but cannot be read; with a size, the read fails after that many
    // bytes (a bad sector part-way), which are still handed back.
    std::map<std::string, std::optional<std::size_t>, std::less<>> unreadable;
    // When set, nothing can be made, replaced, appended to or renamed.
    bool unwritable = false;

  private:
    Status writable(std::string_view name) const;
};

} // namespace storage
