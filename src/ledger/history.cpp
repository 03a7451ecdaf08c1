#include "ledger/history.h"

#include <cstdint>
#include <limits>

#include "ledger/ledger.h"

namespace ledger {

namespace {

// A new business: the starting balance, no coverage, its first day, one location.
constexpr std::array<int32_t, 4> kNewBusinessHistory{model::kStartingBalance, 0, 1, 1};

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The lines last read stay in the state, also those read before a failure.
void storeLines(model::GameState& s, const std::array<std::string, 4>& lines, int count) {
    for (int k = 0; k < count; ++k)
        s.historyLines[k] = lines[k];
}

} // namespace

std::optional<int32_t> parseWhole(std::string_view text) {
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
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

namespace {

void tellNotSaved(model::Rules w) {
    model::showMessage(w, {"The Business History File Could Not Be Saved."});
}

} // namespace

void saveHistory(model::Rules w) {
    model::emit(w, model::SaveHistory{{w.state.endingBalance, w.state.coverage, w.state.businessDay,
                                       w.state.locations}});
}

void historySaved(model::Rules w, const model::HistorySaved& saved) {
    if (!saved.saved)
        tellNotSaved(w);
    else if (!saved.beside.empty())
        model::showMessage(w, {"The Old Business History File Was Left As It Was.",
                               "This Business Is Kept In " + saved.beside + "."});
}

void takeHistoryForNewDay(model::Rules w, const model::HistoryLines& read) {
    model::GameState& s = w.state;
    const std::array<std::string, 4>& lines = read.lines;
    const int count = read.count;
    storeLines(s, lines, count);

    // Values are taken one by one, so those converted before a failure stay (the ending balance
    // among them).
    const bool ok = [&] {
        if (count < 4) return false;
        const auto bal = parseWhole(lines[0]);
        if (!bal) return false;
        s.endingBalance = *bal;
        s.beginningBalance = s.endingBalance;
        const auto cov = parseWhole(lines[1]);
        if (!cov) return false;
        s.coverage = *cov;
        const auto day = parseWhole(lines[2]);
        if (!day) return false;
        s.businessDay = saturate(int64_t{*day} + 1);
        const auto locs = parseWhole(lines[3]);
        if (!locs) return false;
        s.locations = *locs;
        return true;
    }();
    if (ok) return;

    model::showMessage(
        w, {"Business History File Could Not Be Found.", "Proceeding As A New Business"});
    // A damaged file may still be a business worth mending by hand: it is set aside first, and
    // where it cannot be, it is never written over: the new business goes beside it.
    model::emit(w, model::SaveHistory{kNewBusinessHistory, true});
    s.beginningBalance = model::kStartingBalance;
    s.coverage = 0;
    s.businessDay = 1;
    s.locations = 1;
}

void takeLocationsForNewBusiness(model::Rules w, const model::HistoryLines& read) {
    storeLines(w.state, read.lines, read.count);
    if (read.count == 4) {
        if (const auto locs = parseWhole(read.lines[3])) {
            w.state.locations = *locs;
            return;
        }
    }
    w.state.locations = 1;
    model::showMessage(w, {"No Location History Available.", "You now own 1 business location."});
}

} // namespace ledger
