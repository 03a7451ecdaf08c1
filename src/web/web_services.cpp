#include "web/web_services.h"

#include <string_view>

#include "web/imports.h"

namespace web {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// As much as the desktop reads of bal.tvn: a longer value is a damaged one.
constexpr std::size_t kReadLimit = 4096;

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The complete lines of the text, as the desktop's reader splits bal.tvn: a line ends at LF, at
// CR LF, at a run of CRs before an LF, or at a lone CR; a last line may lack its terminator
// unless the read limit cut it off.
std::vector<std::string_view> splitLines(std::string_view text, bool truncated) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            if (!truncated) lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        if (text[end] == '\r') {
            const std::size_t run = text.find_first_not_of('\r', end);
            if (run != std::string_view::npos && text[run] == '\n') pos = run + 1;
        }
    }
    return lines;
}

} // namespace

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

int historyLines(std::string_view text, std::array<std::string, 4>& lines) {
    const bool truncated = text.size() > kReadLimit;
    if (truncated) text = text.substr(0, kReadLimit);
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string_view> split = splitLines(text, truncated);
    // Blank lines before the values go only while four lines stay behind them.
    std::size_t first = 0;
    while (split.size() - first > 4 && isBlankLine(split[first]))
        ++first;
    for (int k = 0; k < 4; ++k) {
        const std::size_t at = first + static_cast<std::size_t>(k);
        if (at >= split.size()) return k;
        lines[k] = std::string(split[at]);
    }
    return 4;
}

int WebServices::readHistory(std::array<std::string, 4>& lines) {
    const auto value = storedValue(kHistoryKey);
    return value ? historyLines(*value, lines) : 0;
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
