#pragma once
// The journal of days: days.tsv beside the business history file, one tab-separated line per
// ended day, appended as each day ends. The business history file never changes for it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/money.h"
#include "storage/storage.h"

namespace model {
enum class Figure;
}

namespace journal {

// The eight figures of the statistics panel, in its order.
struct DayFigures {
    model::Money beginningBalance = 0;
    model::Money coverage = 0;
    model::Money parkingIncome = 0;
    model::Money collisions = 0;
    model::Money tickets = 0;
    model::Money busFares = 0;
    model::Money complaints = 0;
    model::Money endingBalance = 0;
    friend bool operator==(const DayFigures&, const DayFigures&) = default;
};

// Where a day's figure of the statistics panel (model/figures.h) is kept.
model::Money DayFigures::*figureColumn(model::Figure f);

// How a day ended: every car delivered and the bus gone, left by the day menu, closed for
// debt, the window closed (or the program stopped by a signal), dropped for a new business, or
// cut short by the award of a new location.
enum class Ending { allParked, quit, bankrupt, windowClosed, newBusiness, newLocation };

struct DayEntry {
    std::string when; // local date and time, "YYYY-MM-DD HH:MM:SS"
    int32_t location = 0;
    int32_t day = 0;
    DayFigures figures;
    Ending ending = Ending::allParked;
    // Which business the day belongs to, counted from 1 in the days read; read() tells it from
    // the days' own order (businessGoesOn), a line's own mark where it has one.
    int32_t business = 0;
    friend bool operator==(const DayEntry&, const DayEntry&) = default;
};

// Whether `next` can be a later day of the business `before` belongs to: at the same location
// on a later day, or at a later location, and `before` did not end the business (dropped for a
// new one or closed for debt). A new business starts at day 1 at no higher location.
bool businessGoesOn(const DayEntry& before, const DayEntry& next);

// A run of days of one business in the journal's order.
struct Business {
    int32_t number = 0;
    size_t first = 0, count = 0; // its days: days[first] to days[first + count - 1]
    friend bool operator==(const Business&, const Business&) = default;
};
std::vector<Business> businessesOf(const std::vector<DayEntry>& days);

// What the history view shows: which of the businesses read (an index into businessesOf), and
// which reading of the journal, so that a picture of the view knows when its days changed.
struct HistoryPage {
    size_t business = 0;
    uint32_t reading = 0;
    friend bool operator==(const HistoryPage&, const HistoryPage&) = default;
};

// The words a line uses for each ending: "all parked", "quit", "bankrupt", "window closed",
// "new business", "new location".
std::string_view endingName(Ending e);
std::optional<Ending> endingFromName(std::string_view name);

// The first line of a new journal, naming the columns.
extern const std::string_view kHeader;

// One line without its line feed, in the twelve columns every reader of the journal reads: a
// day's business needs no column, its days' own order tells it.
std::string formatLine(const DayEntry& e);
// A line as formatLine writes it, or with its business as a thirteenth column; nothing for the
// header or a damaged line.
std::optional<DayEntry> parseLine(std::string_view line);

// The journal's name, beside the history in the data folder.
inline constexpr std::string_view kJournalName = "days.tsv";

// A journal grown past this is read from its end: years of play stay far below it.
inline constexpr size_t kReadLimit = 8 << 20;

// Adds the line of `e` at the end of the journal, the header first when the file is new and a
// line break first when its last line was left unfinished; the line is handed to the system in
// one write and flushed to the disk. Only a regular file is written. False when it could not be.
bool append(storage::Storage& files, const DayEntry& e);

// What the day earned: its ending balance less its beginning balance.
int64_t gain(const DayEntry& e);
// The day that earned the most, the earliest of equals; none when there are no days.
const DayEntry* bestDay(std::span<const DayEntry> days);

struct Reading {
    std::vector<DayEntry> days;
    // The journal could not be read to its end: `days` holds those read before the error.
    bool incomplete = false;
};

// Every day of the journal that reads back, in the order they were written; none when there
// is no journal. Damaged lines and a last line still unfinished are left out. A journal over
// kReadLimit is read from its end, so the newest days always show. Every day has its business:
// a day takes that of the day before it, or the next number when the business cannot go on
// from there (the first day read is business 1); a line's own mark, where it has one, holds.
Reading read(storage::Storage& files, size_t limit = kReadLimit);

} // namespace journal
