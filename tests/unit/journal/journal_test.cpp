// The journal's lines: written and read back, damaged ones passed over, appended whole.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include "journal/journal.h"
#include "ledger/temp_history.h"

namespace {

using journal::DayEntry;
using journal::Ending;
using testing_support::readFile;
using testing_support::writeFile;

DayEntry day(const char* when, int location, int dayNumber, int begin, int end, Ending how) {
    DayEntry e;
    e.when = when;
    e.location = location;
    e.day = dayNumber;
    e.figures = {begin, 30, 240, 50, 15, 10, 30, end};
    e.ending = how;
    return e;
}

TEST(JournalLine, ReadsBackWhatItWrites) {
    const DayEntry cases[] = {
        day("2024-05-01 20:15:00", 1, 1, 200, 305, Ending::allParked),
        day("2024-05-02 08:00:59", 1, 2, 305, 285, Ending::quit),
        day("2024-05-03 23:59:59", 3, 1825, -49990, -50005, Ending::bankrupt),
        day("2024-05-04 00:00:00", 2, 7, 2147483647, -2147483647 - 1, Ending::windowClosed),
        day("2024-05-05 12:00:00", 1, 3, 180, 180, Ending::newBusiness),
        day("2024-05-06 12:00:00", 4, 12, 99990, 100020, Ending::newLocation),
    };
    for (const DayEntry& e : cases) {
        const std::string line = journal::formatLine(e);
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find('\n'), std::string::npos);
        const auto back = journal::parseLine(line);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, e);
    }
    EXPECT_EQ(journal::formatLine(cases[0]),
              "2024-05-01 20:15:00\t1\t1\t200\t30\t240\t50\t15\t10\t30\t305\tall parked");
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

TEST(JournalPath, IsBesideTheHistoryFile) {
    EXPECT_EQ(journal::journalPath("bal.tvn"), "days.tsv");
    EXPECT_EQ(journal::journalPath("/home/p/.local/share/tovrin/bal.tvn"),
              "/home/p/.local/share/tovrin/days.tsv");
    EXPECT_EQ(journal::journalPath("saves/bal.tvn"), "saves/days.tsv");
    // Slashes doubled before the name, and the root folder, as std::filesystem's parent_path.
    EXPECT_EQ(journal::journalPath("saves//bal.tvn"), "saves/days.tsv");
    EXPECT_EQ(journal::journalPath("/bal.tvn"), "/days.tsv");
    EXPECT_EQ(journal::journalPath("//bal.tvn"), "/days.tsv");
}

TEST(JournalFile, AppendsWholeLinesUnderOneHeader) {
    testing_support::TempFolder tmp;
    const std::string path = (tmp.dir / "days.tsv").string();
    const DayEntry first = day("2024-05-01 20:15:00", 1, 1, 200, 305, Ending::allParked);
    const DayEntry second = day("2024-05-02 20:15:00", 1, 2, 305, 285, Ending::quit);
    EXPECT_TRUE(journal::read(path).empty()); // no journal yet

    ASSERT_TRUE(journal::append(path, first));
    ASSERT_TRUE(journal::append(path, second));

    EXPECT_EQ(readFile(path), std::string(journal::kHeader) + "\n" + journal::formatLine(first) +
                                  "\n" + journal::formatLine(second) + "\n");
    EXPECT_EQ(journal::read(path), (std::vector<DayEntry>{first, second}));
}

TEST(JournalFile, ReadPassesOverDamagedAndUnfinishedLines) {
    testing_support::TempFolder tmp;
    const std::string path = (tmp.dir / "days.tsv").string();
    const DayEntry good = day("2024-05-01 20:15:00", 2, 9, 1170, 1340, Ending::quit);
    // A damaged line, a good one, and a last line cut short by a crash while it was written.
    writeFile(path, std::string(journal::kHeader) + "\nrubbish\n" + journal::formatLine(good) +
                        "\n" + journal::formatLine(good));
    EXPECT_EQ(journal::read(path), std::vector<DayEntry>{good});
    // Appending goes on after what is there, without a second header, and ends the unfinished
    // line first so that the new one stands whole (the old one, whole but for its line feed,
    // reads as a day then).
    ASSERT_TRUE(journal::append(path, good));
    EXPECT_EQ(journal::read(path), (std::vector<DayEntry>{good, good, good}));
    const std::string text = readFile(path);
    EXPECT_EQ(text.substr(text.size() - journal::formatLine(good).size() - 2),
              "\n" + journal::formatLine(good) + "\n");
}

TEST(JournalFile, AppendsOnlyToARegularFile) {
    testing_support::TempFolder tmp;
    const DayEntry e = day("2024-05-01 20:15:00", 1, 1, 200, 305, Ending::allParked);
    const std::string folder = (tmp.dir / "days.tsv").string();
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(journal::append(folder, e));
    // A pipe nobody reads never makes the game wait.
    const std::string pipe = (tmp.dir / "pipe.tsv").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(journal::append(pipe, e));
    EXPECT_TRUE(journal::read(pipe).empty());
    EXPECT_FALSE(journal::append((tmp.dir / "gone" / "days.tsv").string(), e));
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
