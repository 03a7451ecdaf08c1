#pragma once
// The page's storage: every file the game keeps, as a value of the browser's localStorage under
// "tovrin/" and its plain name ("tovrin/bal.tvn", "tovrin/days.tsv"), with the desktop's limits.
// A value is a file's bytes, one character a byte. Each write is one call to the page, which
// the browser makes whole or not at all; one that the browser refuses (storage full, or this
// tab does not hold the business) is a failed write and leaves every value as it was.

#include <string>
#include <string_view>

#include "storage/storage.h"

namespace web {

// The prefix of every key the game keeps.
inline constexpr std::string_view kStoragePrefix = "tovrin/";

class PageStorage : public storage::Storage {
  public:
    storage::Read read(std::string_view name, std::size_t limit) override;
    storage::Read readTail(std::string_view name, std::size_t limit) override;
    storage::Status probe(std::string_view name) override;
    storage::Status replace(std::string_view name, std::string_view bytes) override;
    storage::Status appendLines(std::string_view name, std::string_view lines,
                                std::string_view header) override;
    storage::Status setAside(std::string_view name, std::string_view asName) override;
    std::string where(std::string_view name) const override;
};

} // namespace web
