#include "ledger/history.h"

#include <cstdint>
#include <limits>

#include "ledger/ledger.h"

namespace ledger {

namespace {

constexpr std::array<app::Long, 4> kDefaultHistory{200, 0, 1, 1};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The lines last read stay in histline1..4, also those read before a failure.
void storeLines(app::GameState& s, const std::array<std::string, 4>& lines, int count) {
    std::string* hist[4] = {&s.histline1, &s.histline2, &s.histline3, &s.histline4};
    for (int k = 0; k < count; ++k)
        *hist[k] = lines[k];
}

} // namespace

std::optional<app::Long> toLong(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;

    std::size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        ++i;
    }

    // Magnitudes beyond the 32-bit range stop growing here, so long digit runs cannot overflow.
    constexpr int64_t kTooBig = int64_t{1} << 40;
    int64_t magnitude = 0;
    bool anyDigit = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        anyDigit = true;
        if (magnitude < kTooBig) magnitude = magnitude * 10 + (text[i] - '0');
    }

    int firstFraction = 0;
    bool restNonZero = false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (bool first = true; i < text.size() && isDigit(text[i]); ++i, first = false) {
            anyDigit = true;
            if (first)
                firstFraction = text[i] - '0';
            else if (text[i] != '0')
                restNonZero = true;
        }
    }
    if (!anyDigit || i != text.size()) return std::nullopt;

    // Half to even on the exact decimal digits, so 12.5 gives 12 and 13.5 gives 14.
    const bool roundUp = firstFraction > 5 || (firstFraction == 5 && restNonZero) ||
                         (firstFraction == 5 && !restNonZero && magnitude % 2 == 1);
    if (roundUp) ++magnitude;

    const int64_t value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<app::Long>::min() ||
        value > std::numeric_limits<app::Long>::max())
        return std::nullopt;
    return static_cast<app::Long>(value);
}

namespace {

void writeOrTell(app::World& w, const std::array<app::Long, 4>& values) {
    if (!writeHistoryValues(w.services.historyPath(), values))
        app::showMessage(w, {"The Business History File Could Not Be Saved."});
}

} // namespace

void writehistory(app::World& w) {
    writeOrTell(w, {w.s.endbal, w.s.coverage, w.s.busday, w.s.locations});
}

void newdayread(app::World& w) {
    app::GameState& s = w.s;
    std::array<std::string, 4> lines;
    const int count = readHistoryLines(w.services.historyPath(), lines);
    storeLines(s, lines, count);

    // Values are taken one by one, so those converted before a failure stay (endbal among them).
    const bool ok = [&] {
        if (count < 4) return false;
        const auto bal = toLong(lines[0]);
        if (!bal) return false;
        s.endbal = *bal;
        s.begbal = s.endbal;
        const auto cov = toLong(lines[1]);
        if (!cov) return false;
        s.coverage = *cov;
        const auto day = toLong(lines[2]);
        if (!day) return false;
        s.busday = saturate(int64_t{*day} + 1);
        const auto locs = toLong(lines[3]);
        if (!locs) return false;
        s.locations = *locs;
        return true;
    }();
    if (ok) return;

    app::showMessage(w,
                     {"Business History File Could Not Be Found.", "Proceeding As A New Business"});
    writeOrTell(w, kDefaultHistory);
    s.begbal = 200;
    s.coverage = 0;
    s.busday = 1;
    s.locations = 1;
}

void newbusread(app::World& w) {
    std::array<std::string, 4> lines;
    const int count = readHistoryLines(w.services.historyPath(), lines);
    storeLines(w.s, lines, count);
    if (count == 4) {
        if (const auto locs = toLong(lines[3])) {
            w.s.locations = *locs;
            return;
        }
    }
    w.s.locations = 1;
    app::showMessage(w, {"No Location History Available.", "You now own 1 business location."});
}

} // namespace ledger
