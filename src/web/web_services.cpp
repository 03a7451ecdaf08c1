#include "web/web_services.h"

#include "files/history_lines.h"
#include "web/imports.h"

namespace web {

std::optional<std::string> storedValue(const std::string& key) {
    const int size = tovrin_storage_size(key.data(), static_cast<int>(key.size()));
    if (size < 0) return std::nullopt;
    std::string value(static_cast<std::size_t>(size), '\0');
    tovrin_storage_get(key.data(), static_cast<int>(key.size()), value.data(), size);
    return value;
}

bool store(const std::string& key, const std::string& value) {
    return tovrin_storage_set(key.data(), static_cast<int>(key.size()), value.data(),
                              static_cast<int>(value.size())) != 0;
}

int WebServices::readHistory(std::array<std::string, 4>& lines) {
    const auto value = storedValue(kHistoryKey);
    return value ? files::historyLines(*value, lines) : 0;
}

bool WebServices::writeHistory(const std::array<std::int32_t, 4>& values) {
    std::string text;
    for (std::int32_t v : values)
        text += std::to_string(v) + "\r\n";
    return store(kHistoryKey, text);
}

bool WebServices::keepDamagedHistory() {
    const auto value = storedValue(kHistoryKey);
    return !value || store(kDamagedHistoryKey, *value);
}

std::string WebServices::localTime() {
    char text[32] = "";
    const int n = tovrin_local_time(text, static_cast<int>(sizeof text));
    return std::string(text, static_cast<std::size_t>(n > 0 ? n : 0));
}

} // namespace web
