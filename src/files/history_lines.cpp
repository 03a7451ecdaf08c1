#include "files/history_lines.h"

#include <vector>

namespace files {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The complete lines of the text, without their terminators. A line ends at LF, at CR LF, at a
// run of CRs before an LF (a CR LF file that went through a text-mode copy once more), or at a
// lone CR. A last line may lack its terminator, unless the read limit cut it off: then it is
// not a line at all.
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

int historyLines(std::string_view text, std::array<std::string, 4>& lines) {
    const bool truncated = text.size() > kHistoryReadLimit;
    if (truncated) text = text.substr(0, kHistoryReadLimit);
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    const std::vector<std::string_view> split = splitLines(text, truncated);
    // Blank lines in front of the values are dropped only while four lines stay behind them:
    // a file of four lines is read as it stands, and a blank line among the values is a lost
    // value, never a reason to shift the others into the wrong places.
    std::size_t first = 0;
    while (split.size() - first > 4 && isBlankLine(split[first]))
        ++first;

    for (int k = 0; k < 4; ++k) {
        const std::size_t at = first + static_cast<std::size_t>(k);
        if (at >= split.size()) return k; // reading past the end of the text
        lines[k] = std::string(split[at]);
    }
    return 4;
}

} // namespace files
