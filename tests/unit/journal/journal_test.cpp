// The journal's lines: written and read back, damaged ones passed over, appended whole.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "journal/journal.h"
#include "ledger/temp_history.h"
#include "storage/memory_storage.h"
#include "storage/posix_storage.h"

namespace {

using journal::DayEntry;
using journal::Ending;

DayEntry day(const char* when, int location, int dayNumber, int begin, int end, Ending how) {
    DayEntry e;
    e.when = when;
    e.location = location;
    e.day = dayNumber;
    e.figures = {begin, 30, 240, 50, 15, 10, 30, end};
    e.ending = how;
    return e;
}

DayEntry of(int business, DayEntry e) {
    e.business = business;
    return e;
}

// The days without their businesses, for tests of what else the journal keeps.
std::vector<DayEntry> unmarked(std::vector<DayEntry> days) {
    for (DayEntry& d : days)
        d.business = 0;
    return days;
}

TEST(JournalLine, ReadsBackWhatItWrites) {
    const DayEntry cases[] = {
        day("2024-05-01 20:15:00", 1, 1, 200, 305, Ending::allParked),
        day("2024-05-02 08:00:59", 1, 2, 305, 285, Ending::quit),
        day("2024-05-03 23:59:59", 3, 1825, -49990, -50005, Ending::bankrupt),
        day("2024-05-04 00:00:00", 2, 7, 2147483647, -2147483647 - 1, Ending::windowClosed),
        day("2024-05-05 12:00:00", 1, 3, 180, 180, Ending::newBusiness),
        day("2024-05-06 12:00:00", 4, 12, 99990, 100020, Ending::newLocation),
        of(2, day("2024-05-07 12:00:00", 1, 1, 200, 260, Ending::allParked)),
        of(2147483647, day("2024-05-08 12:00:00", 1, 2, 260, 270, Ending::quit)),
    };
    for (const DayEntry& e : cases) {
        const std::string line = journal::formatLine(e);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // The business is not written: the days' order tells it, and every reader of the
        // journal reads the twelve columns. Where a line has it as a thirteenth, it holds.
        DayEntry unmarked = e;
        unmarked.business = 0;
        const auto back = journal::parseLine(line);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, unmarked);
        const auto marked = journal::parseLine(line + "\t" + std::to_string(e.business));
        if (e.business == 0) {
            EXPECT_FALSE(marked);
        } else {
            ASSERT_TRUE(marked);
            EXPECT_EQ(*marked, e);
        }
    }
    EXPECT_EQ(journal::formatLine(cases[0]),
              "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tall parked");
    EXPECT_EQ(journal::formatLine(cases[6]),
              "2024-05-07 12:00:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t260\tall parked");
}

TEST(JournalLine, DamagedLinesAreNoDays) {
    const char* const cases[] = {
        "",
        "when\tlocation\tday\tbeginning balance\tinsurance coverage\tparking income\t"
        "collisions - uninsured\ttickets - no registration\tcustomer bus fares\t"
        "customer complaints\tending balance\tended",
        "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305",                // no ending
        "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tall parked\tx", // one too
                                                                                       // many
        "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tparked",
        "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tquit\t0",
        "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tquit\t-1",
        "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tquit\t",
        "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tquit\t1\t1",
        "2024-05-01 20:15:00\tone\t1\t200\t30\t240\t50\t15\t10\t30\t305\tquit",
        "2024-05-01 20:15:00\t1\t1\t200.5\t30\t240\t50\t15\t10\t30\t305\tquit",
        "2024-05-01 20:15:00\t1\t1\t 200\t30\t240\t50\t15\t10\t30\t305\tquit",
        "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t99999999999\tquit",
        "\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tquit", // no time
        "2024-05-01 20:15:00 1 1 200 30 240 50 15 10 30 305 quit",
    };
    for (const char* line : cases)
        EXPECT_FALSE(journal::parseLine(line)) << line;
    // A line ended by CR LF on its way through another system is still a day.
    EXPECT_TRUE(
        journal::parseLine("2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tquit\r"));
}

// The journal as the game writes it: twelve columns a line.
std::string journalText(const std::vector<DayEntry>& days) {
    std::string text = std::string(journal::kHeader) + "\n";
    for (const DayEntry& d : days)
        text += journal::formatLine(d) + "\n";
    return text;
}

// A journal whose lines carry their business as a thirteenth column.
std::string markedText(const std::vector<DayEntry>& days) {
    std::string text = std::string(journal::kHeader) + "\n";
    for (const DayEntry& d : days)
        text += journal::formatLine(d) + "\t" + std::to_string(d.business) + "\n";
    return text;
}

TEST(JournalFile, AppendsWholeLinesUnderOneHeader) {
    storage::MemoryStorage files;
    const DayEntry first = day("2024-05-01 20:15:00", 1, 1, 200, 305, Ending::allParked);
    const DayEntry second = day("2024-05-02 20:15:00", 1, 2, 305, 285, Ending::quit);
    EXPECT_TRUE(journal::read(files).days.empty()); // no journal yet

    ASSERT_TRUE(journal::append(files, first));
    ASSERT_TRUE(journal::append(files, second));

    EXPECT_EQ(files.files["days.tsv"], journalText({of(1, first), of(1, second)}));
    const journal::Reading back = journal::read(files);
    EXPECT_EQ(back.days, (std::vector<DayEntry>{of(1, first), of(1, second)}));
    EXPECT_FALSE(back.incomplete);
}

TEST(JournalFile, ReadPassesOverDamagedAndUnfinishedLines) {
    storage::MemoryStorage files;
    const DayEntry good = day("2024-05-01 20:15:00", 2, 9, 1170, 1340, Ending::quit);
    // A damaged line, a good one, and a last line cut short by a power cut mid-append.
    const std::string cut = journal::formatLine(good).substr(0, 30);
    files.files["days.tsv"] =
        std::string(journal::kHeader) + "\nrubbish\n" + journal::formatLine(good) + "\n" + cut;
    EXPECT_EQ(journal::read(files).days, std::vector<DayEntry>{of(1, good)});
    // Appending goes on after what is there, without a second header, and ends the unfinished
    // line first, so that it stays a damaged line of its own and the new one reads whole.
    const DayEntry next = day("2024-05-02 20:15:00", 2, 10, 1340, 1400, Ending::quit);
    ASSERT_TRUE(journal::append(files, next));
    EXPECT_EQ(journal::read(files).days, (std::vector<DayEntry>{of(1, good), of(1, next)}));
    EXPECT_TRUE(
        files.files["days.tsv"].ends_with(cut + "\n" + journal::formatLine(of(1, next)) + "\n"));
}

TEST(JournalFile, AReadErrorPartWayKeepsTheDaysBeforeIt) {
    storage::MemoryStorage files;
    const DayEntry first = day("2024-05-01 20:15:00", 1, 1, 200, 305, Ending::allParked);
    const DayEntry second = day("2024-05-02 20:15:00", 1, 2, 305, 285, Ending::quit);
    files.files["days.tsv"] = journalText({first, second, second});
    // The disk fails in the middle of the second day.
    files.unreadable["days.tsv"] = journalText({first}).size() + 20;
    const journal::Reading r = journal::read(files);
    EXPECT_EQ(r.days, std::vector<DayEntry>{of(1, first)});
    EXPECT_TRUE(r.incomplete);
}

TEST(JournalFile, AJournalOverItsLimitIsReadFromItsEnd) {
    const DayEntry old = day("2024-05-01 20:15:00", 1, 1, 200, 305, Ending::allParked);
    const DayEntry last = day("2030-01-01 20:15:00", 3, 900, 5000, 5100, Ending::quit);
    const std::size_t limit = 3 * (journal::formatLine(old).size() + 1) + 10;
    struct Case {
        const char* name;
        std::string before; // what the journal holds before its newest days
        std::vector<DayEntry> shown;
    };
    const Case cases[] = {
        // The limit holds the last three days and a blank line whole.
        {"many days", journalText(std::vector<DayEntry>(50, old)), {old, old, last}},
        {"NUL bytes", std::string(10 * limit, '\0'), {old, last}},
        {"one endless line", std::string(10 * limit, 'x'), {old, last}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage::MemoryStorage files;
        files.files["days.tsv"] = c.before + "\n";
        ASSERT_TRUE(journal::append(files, old));
        ASSERT_TRUE(journal::append(files, last));
        const journal::Reading r = journal::read(files, limit);
        // The newest days show, and the line the limit cut into is no day.
        EXPECT_EQ(unmarked(r.days), c.shown);
        EXPECT_FALSE(r.incomplete);
    }
}

TEST(JournalFile, ABigJournalOnDiskShowsItsNewestDay) {
    // 1 GB of NUL bytes (a sparse file, so the test costs no disk), then the day just played.
    testing_support::TempFolder tmp;
    const std::string path = (tmp.dir / "days.tsv").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(::ftruncate(::fileno(f), off_t{1} << 30), 0);
        std::fclose(f);
    }
    storage::PosixStorage files(tmp.dir.string());
    const DayEntry last = day("2030-01-01 20:15:00", 3, 900, 5000, 5100, Ending::quit);
    ASSERT_TRUE(journal::append(files, last));
    EXPECT_EQ(journal::read(files).days, std::vector<DayEntry>{of(1, last)});
}

TEST(JournalFile, AppendsOnlyToARegularFile) {
    testing_support::TempFolder tmp;
    const DayEntry e = day("2024-05-01 20:15:00", 1, 1, 200, 305, Ending::allParked);
    storage::PosixStorage inFolder(tmp.dir.string());
    std::filesystem::create_directories(tmp.dir / "days.tsv");
    EXPECT_FALSE(journal::append(inFolder, e));
    // A pipe nobody reads never makes the game wait.
    storage::PosixStorage withPipe((tmp.dir / "piped").string());
    std::filesystem::create_directories(tmp.dir / "piped");
    ASSERT_EQ(::mkfifo((tmp.dir / "piped" / "days.tsv").c_str(), 0600), 0);
    EXPECT_FALSE(journal::append(withPipe, e));
    EXPECT_TRUE(journal::read(withPipe).days.empty());
    storage::PosixStorage gone((tmp.dir / "gone").string());
    EXPECT_FALSE(journal::append(gone, e));
}

TEST(JournalBusiness, ADayGoesOnFromTheLastUnlessItStartsAgain) {
    const DayEntry fourth = day("a", 2, 4, 300, 450, Ending::allParked);
    struct Case {
        const char* name;
        DayEntry before, next;
        bool goesOn;
    };
    const Case cases[] = {
        {"the next day", fourth, day("b", 2, 5, 450, 470, Ending::quit), true},
        {"a day later still", fourth, day("b", 2, 9, 450, 470, Ending::quit), true},
        {"a new location's first day", fourth, day("b", 3, 1, 200, 230, Ending::quit), true},
        {"day 1 again at the location", fourth, day("b", 2, 1, 200, 230, Ending::quit), false},
        {"the same day again", fourth, day("b", 2, 4, 200, 230, Ending::quit), false},
        {"at a lower location", fourth, day("b", 1, 5, 200, 230, Ending::quit), false},
        {"after a day dropped for a new business", day("a", 2, 4, 300, 450, Ending::newBusiness),
         day("b", 2, 5, 200, 230, Ending::quit), false},
        {"after a closure for debt", day("a", 2, 4, 300, -50005, Ending::bankrupt),
         day("b", 2, 5, 200, 230, Ending::quit), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(journal::businessGoesOn(c.before, c.next), c.goesOn) << c.name;
}

TEST(JournalBusiness, AnOldJournalIsNumberedByItsDaysAndAppendingGoesOnFromIt) {
    storage::MemoryStorage files;
    const std::vector<DayEntry> old{
        day("a", 1, 1, 200, 300, Ending::allParked),
        day("b", 1, 2, 300, 350, Ending::allParked),
        day("c", 1, 3, 350, 340, Ending::newBusiness),
        day("d", 1, 1, 200, 99990, Ending::newLocation),
        day("e", 2, 1, 200, 260, Ending::quit),
    };
    files.files["days.tsv"] = journalText(old);
    EXPECT_EQ(journal::read(files).days,
              (std::vector<DayEntry>{of(1, old[0]), of(1, old[1]), of(1, old[2]), of(2, old[3]),
                                     of(2, old[4])}));
    const DayEntry next = day("f", 2, 2, 260, 300, Ending::allParked);
    const DayEntry anew = day("g", 2, 1, 200, 180, Ending::quit); // "Start A New Business"
    ASSERT_TRUE(journal::append(files, next));
    ASSERT_TRUE(journal::append(files, anew));
    EXPECT_TRUE(files.files["days.tsv"].ends_with(journal::formatLine(of(2, next)) + "\n" +
                                                  journal::formatLine(of(3, anew)) + "\n"));
    const std::vector<DayEntry> days = journal::read(files).days;
    EXPECT_EQ(journal::businessesOf(days),
              (std::vector<journal::Business>{{1, 0, 3}, {2, 3, 3}, {3, 6, 1}}));
}

TEST(JournalBusiness, TheMarksTellTheBusinessWhateverTheDays) {
    // The same day twice in one business, as when its history file could not be written: the
    // mark keeps it one business.
    storage::MemoryStorage files;
    const DayEntry d = day("a", 1, 5, 300, 320, Ending::quit);
    files.files["days.tsv"] = markedText({of(4, d), of(4, d), of(6, d)});
    const std::vector<DayEntry> days = journal::read(files).days;
    EXPECT_EQ(days, (std::vector<DayEntry>{of(4, d), of(4, d), of(6, d)}));
    EXPECT_EQ(journal::businessesOf(days), (std::vector<journal::Business>{{4, 0, 2}, {6, 2, 1}}));
    EXPECT_TRUE(journal::businessesOf({}).empty());
}

TEST(JournalBestDay, EarnsTheMostTheEarliestOfEquals) {
    EXPECT_EQ(journal::bestDay({}), nullptr);
    const std::vector<DayEntry> days{
        day("a", 1, 1, 200, 300, Ending::allParked), // +100
        day("b", 1, 2, 300, 450, Ending::allParked), // +150
        day("c", 1, 3, 450, 400, Ending::quit),      // -50
        day("d", 2, 1, 200, 350, Ending::allParked), // +150, later
    };
    EXPECT_EQ(journal::bestDay(days), &days[1]);
    EXPECT_EQ(journal::gain(days[2]), -50);
}

} // namespace
