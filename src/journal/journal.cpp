/*
 * Turns ended days into tab-separated text and back, and tells which business each day read
 * belongs to. Writing goes from append through formatLine; reading goes through readLines, which
 * gives each complete line to parseLine, and then numberBusinesses fills in the numbers the lines
 * lack. Both directions share kEndings and kFigureColumns, so names and column order agree. No
 * state is kept between calls.
 */
#include "journal/journal.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include "model/figures.h"

namespace journal {

namespace {

// These words are the stored format: a line whose ending is not spelled exactly as here is
// rejected by parseLine, so rewording one loses the days already written with it.
constexpr std::array<std::pair<Ending, std::string_view>, 6> kEndings{{
    {Ending::allParked, "all parked"},
    {Ending::quit, "quit"},
    {Ending::bankrupt, "bankrupt"},
    {Ending::windowClosed, "window closed"},
    {Ending::newBusiness, "new business"},
    {Ending::newLocation, "new location"},
}};

// The figures in the order of the statistics panel, which is that of their columns.
constexpr std::array<model::Money DayFigures::*, model::kFigures.size()> kFigureColumns{
    &DayFigures::beginningBalance, &DayFigures::coverage,     &DayFigures::parkingIncome,
    &DayFigures::collisions,       &DayFigures::tickets,      &DayFigures::busFares,
    &DayFigures::complaints,       &DayFigures::endingBalance};

// when, location, day, figures, ending; a line may carry its business after them
constexpr size_t kColumns = 4 + kFigureColumns.size();

// The number must fill the whole cell: "-12" gives -12, while "12x", "+12", " 12" and values
// beyond 32 bits give nothing.
std::optional<int32_t> whole(std::string_view s) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Keeps empty pieces, so n separators give n + 1 pieces and a missing cell cannot shift later
// ones. The pieces are views into the line's own bytes.
std::vector<std::string_view> split(std::string_view line, char sep) {
    std::vector<std::string_view> out;
    for (size_t from = 0;;) {
        const size_t at = line.find(sep, from);
        out.push_back(line.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return out;
        from = at + 1;
    }
}

} // namespace

// The figure's value is the index, so the order of model::Figure must match kFigureColumns.
model::Money DayFigures::*figureColumn(model::Figure f) {
    return kFigureColumns[static_cast<size_t>(f)];
}

const std::string_view kHeader =
    "when\tlocation\tday\tbeginning balance\tinsurance coverage\tparking income\t"
    "collisions - uninsured\ttickets - no registration\tcustomer bus fares\t"
    "customer complaints\tending balance\tended";

std::string_view endingName(Ending e) {
    for (const auto& [ending, name] : kEndings)
        if (ending == e) return name;
    return {}; // unreachable: every ending has a name
}

std::optional<Ending> endingFromName(std::string_view name) {
    for (const auto& [ending, text] : kEndings)
        if (text == name) return ending;
    return std::nullopt;
}

// The time is written as it stands; parseLine takes it back only if it is 1 to 64 bytes long and
// holds no tab.
std::string formatLine(const DayEntry& e) {
    std::string line = e.when;
    line += '\t' + std::to_string(e.location) + '\t' + std::to_string(e.day);
    for (model::Money DayFigures::*column : kFigureColumns)
        line += '\t' + std::to_string(e.figures.*column);
    line += '\t';
    line += endingName(e.ending);
    return line;
}

std::optional<DayEntry> parseLine(std::string_view line) {
    // With CR LF line ends the last cell would be "quit\r", which matches no ending.
    if (line.ends_with('\r')) line.remove_suffix(1);
    std::vector<std::string_view> cells = split(line, '\t');
    const bool marked = cells.size() == kColumns + 1;
    if ((cells.size() != kColumns && !marked) || cells[0].empty() || cells[0].size() > 64)
        return std::nullopt;
    DayEntry e;
    if (marked) {
        const auto business = whole(cells.back());
        if (!business || *business < 1) return std::nullopt;
        e.business = *business;
        // Without the mark the ending is the last cell again, as in a line of twelve columns.
        cells.pop_back();
    }
    e.when = std::string(cells[0]);
    const auto location = whole(cells[1]);
    const auto day = whole(cells[2]);
    const auto ending = endingFromName(cells.back());
    if (!location || !day || !ending) return std::nullopt;
    e.location = *location;
    e.day = *day;
    e.ending = *ending;
    for (size_t i = 0; i < kFigureColumns.size(); ++i) {
        const auto v = whole(cells[3 + i]);
        if (!v) return std::nullopt;
        e.figures.*kFigureColumns[i] = *v;
    }
    return e;
}

int64_t gain(const DayEntry& e) {
    // Widened before subtracting: 2000000000 less -2000000000 is 4000000000, too big for 32 bits.
    return int64_t{e.figures.endingBalance} - e.figures.beginningBalance;
}

// The result points into the caller's days and is valid only as long as they are.
const DayEntry* bestDay(std::span<const DayEntry> days) {
    const DayEntry* best = nullptr;
    for (const DayEntry& d : days)
        if (!best || gain(d) > gain(*best)) best = &d;
    return best;
}

bool businessGoesOn(const DayEntry& before, const DayEntry& next) {
    if (before.ending == Ending::newBusiness || before.ending == Ending::bankrupt) return false;
    return next.location > before.location ||
           (next.location == before.location && next.day > before.day);
}

// Only neighbouring days are joined: numbers 1, 1, 2 give runs of two days from index 0 and one
// from index 2, and a number that returns later starts another run.
std::vector<Business> businessesOf(const std::vector<DayEntry>& days) {
    std::vector<Business> out;
    for (size_t i = 0; i < days.size(); ++i) {
        if (out.empty() || days[i].business != out.back().number)
            out.push_back({days[i].business, i, 0});
        ++out.back().count;
    }
    return out;
}

namespace {

// The days as their lines give them, unmarked ones with business 0.
Reading readLines(storage::Storage& files, size_t limit) {
    Reading out;
    // Holds the bytes that the views below look into; parseLine copies what it keeps, so the days
    // outlive it.
    storage::Read r = files.readTail(kJournalName, limit);
    out.incomplete = r.status == storage::Status::unreadable;
    std::string_view text = r.bytes;
    // Read from its end, the first line may be the tail of one: it is no day.
    if (r.status == storage::Status::tooBig) {
        const size_t first = text.find('\n');
        text.remove_prefix(first == std::string_view::npos ? text.size() : first + 1);
    }
    // A line cut off by a read error or by a write under way is no day yet.
    const size_t complete = text.rfind('\n');
    text = text.substr(0, complete == std::string_view::npos ? 0 : complete + 1);
    // The header and the empty piece after the last line feed fail in parseLine and drop out here.
    for (std::string_view line : split(text, '\n'))
        if (auto e = parseLine(line)) out.days.push_back(std::move(*e));
    return out;
}

// The business of a day after `before`: the same, or the next number (a mark from a damaged
// file at the top of the range stays there rather than wrap).
int32_t businessAfter(const DayEntry& before, const DayEntry& next) {
    if (businessGoesOn(before, next) || before.business == INT32_MAX) return before.business;
    return before.business + 1;
}

// Must run from the front, since each unmarked day builds on the number before it: after a day
// marked 5, the next gets 5 if the business goes on, otherwise 6.
void numberBusinesses(std::vector<DayEntry>& days) {
    for (size_t i = 0; i < days.size(); ++i)
        if (days[i].business == 0)
            days[i].business = i == 0 ? 1 : businessAfter(days[i - 1], days[i]);
}

} // namespace

Reading read(storage::Storage& files, size_t limit) {
    Reading out = readLines(files, limit);
    numberBusinesses(out.days);
    return out;
}

bool append(storage::Storage& files, const DayEntry& e) {
    return files.appendLines(kJournalName, formatLine(e) + "\n", std::string(kHeader) + "\n") ==
           storage::Status::ok;
}

} // namespace journal
