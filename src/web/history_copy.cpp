// The recorder writes down the history as the game reads it; in the page that is the stored
// value, which stands in for the file's bytes.

#include "files/history_file.h"
#include "web/web_services.h"

namespace files {

// Only the history is asked for: the page has no other files.
std::optional<std::string> readRegularFile(const std::string&, std::size_t limit) {
    auto value = web::storedValue(web::kHistoryKey);
    if (value && value->size() > limit) value->resize(limit);
    return value;
}

} // namespace files
