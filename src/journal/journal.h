#pragma once
// The journal of days: days.tsv beside the business history file, one tab-separated line per
// ended day, appended as each day ends. The business history file never changes for it.

#include <cstdint>
#include <optional>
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
    friend bool operator==(const DayEntry&, const DayEntry&) = default;
};

// The words a line uses for each ending: "all parked", "quit", "bankrupt", "window closed",
// "new business", "new location".
std::string_view endingName(Ending e);
std::optional<Ending> endingFromName(std::string_view name);

// The first line of a new journal, naming the columns.
extern const std::string_view kHeader;

// One line without its line feed.
std::string formatLine(const DayEntry& e);
// A line as formatLine writes it; nothing for the header or a damaged line.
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
const DayEntry* bestDay(const std::vector<DayEntry>& days);

struct Reading {
    std::vector<DayEntry> days;
    // The journal could not be read to its end: `days` holds those read before the error.
    bool incomplete = false;
};

// Every day of the journal that reads back, in the order they were written; none when there
// is no journal. Damaged lines and a last line still unfinished are left out. A journal over
// kReadLimit is read from its end, so the newest days always show.
Reading read(storage::Storage& files, size_t limit = kReadLimit);

} // namespace journal
