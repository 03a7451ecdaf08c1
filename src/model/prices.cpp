/*
 * Turns amounts of money into text and fills prices into the game's texts. withPrices scans for
 * "${name}", finds the row in kPrices and appends priceText, which puts "$" before the digits that
 * grouped has split.
 */
#include "model/prices.h"

namespace model {

std::string grouped(int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    // Goes from right to left, so an inserted comma never shifts a position still to come: 100000
    // has six digits, i is 3 once, giving 100,000.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return v < 0 ? "-" + digits : digits;
}

std::string priceText(Price p) {
    return "$" + grouped(price(p));
}

std::string withPrices(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t open = text.find("${", at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 2);
        // Without a closing brace no later name can be complete, so the rest is copied unchanged.
        if (close == std::string_view::npos) {
            out += text.substr(at);
            break;
        }
        out += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 2, close - open - 2);
        const PriceRow* row = nullptr;
        for (const PriceRow& r : kPrices)
            if (r.name == name) row = &r;
        if (row) {
            out += priceText(row->price);
            at = close + 1;
        } else {
            // Only the "$" is consumed, so the scan still finds a known name that starts inside
            // the unknown one.
            out += '$';
            at = open + 1;
        }
    }
    return out;
}

} // namespace model
