// The game's history reader and writer, which name bal.tvn's path, served from the browser's
// storage through the page's services. Goes away once the game asks services::Services for the
// history itself.

#include "ledger/history_file.h"
#include "web/web_services.h"

namespace web {
WebServices* historyServices = nullptr;
} // namespace web

namespace ledger {

int readHistoryLines(const std::string&, std::array<std::string, 4>& lines) {
    return web::historyServices ? web::historyServices->readHistory(lines) : 0;
}

bool writeHistoryValues(const std::string&, const std::array<std::int32_t, 4>& values) {
    return web::historyServices && web::historyServices->writeHistory(values);
}

// The recorder's copy of the history: the stored value, up to `limit` bytes.
std::optional<std::string> readRegularFile(const std::string&, std::size_t limit) {
    auto value = web::storedValue(web::kHistoryKey);
    if (value && value->size() > limit) value->resize(limit);
    return value;
}

bool keepDamaged(const std::string&) {
    return web::historyServices && web::historyServices->keepDamagedHistory();
}

} // namespace ledger
