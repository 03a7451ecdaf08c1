#pragma once
// Reads the prices a text quotes: every "$" followed by digits (grouped by commas or not), in
// the order they stand.

#include <cstdint>
#include <string_view>
#include <vector>

namespace testing_support {

inline std::vector<int64_t> quotedPrices(std::string_view text) {
    std::vector<int64_t> found;
    for (size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
        size_t i = at + 1;
        if (i >= text.size() || text[i] < '0' || text[i] > '9') continue;
        int64_t v = 0;
        for (; i < text.size(); ++i) {
            const bool digitFollows =
                i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
            if (text[i] >= '0' && text[i] <= '9')
                v = v * 10 + (text[i] - '0');
            else if (text[i] != ',' || !digitFollows)
                break;
        }
        found.push_back(v);
    }
    return found;
}

} // namespace testing_support
