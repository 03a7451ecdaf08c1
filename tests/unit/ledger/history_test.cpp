/*
 * Checks how a business's four history values (ending balance, coverage, business day, locations)
 * are converted, read, saved and taken up again. The first tables feed text straight to the number
 * conversion and bytes straight to the line reader. The fixture classes then run a started game
 * world against a real temporary folder, so a test can write a file, call the save or read helper,
 * and compare game state, messages and the bytes on disk. One test often covers many rows in one
 * world, so its loop puts files, messages and state back before each row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "files/history_file.h"
#include "ledger/history.h"
#include "ledger/temp_history.h"
#include "storage/memory_storage.h"
#include "support/fixture.h"

namespace {

using model::Money;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Limits of the 32-bit values in the history file; the tables use them to test both sides of each
// edge.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// One text and the number it must convert to. The table fixes rounding of halves to the even
// neighbour: 12.5 gives 12, 13.5 gives 14, and -0.5 gives 0. The range applies after rounding:
// 2147483647.4 rounds down and fits, 2147483647.5 rounds to 2147483648 and does not, while
// -2147483648.5 rounds to the even -2147483648 and fits.
struct ConvertCase {
    const char* text;
    // nullopt means the whole text is refused; a good number followed by other text, as in
    // "12abc", does not count as 12.
    std::optional<int32_t> value;
};

// The one conversion behind both the history file and the coverage entry.
const ConvertCase kConvertCases[] = {
    {"0", 0},
    {"200", 200},
    {"-120", -120},
    {"+7", 7},
    {"  15  ", 15},
    {"\t9\t", 9},
    {"007", 7},
    {"12.5", 12},
    {"13.5", 14},
    {"2.5", 2},
    {"3.5", 4},
    {"-2.5", -2},
    {"-3.5", -4},
    {"12.50001", 13},
    {"12.4999", 12},
    {"-0.5", 0},
    {".5", 0},
    {"1.", 1},
    {"2147483647", kMax},
    {"2147483647.4", kMax},
    {"-2147483648", kMin},
    {"-2147483648.5", kMin},
    {"2147483647.5", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999999999", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"abc", std::nullopt},
    {"12abc", std::nullopt},
    {"1 2", std::nullopt},
    {"- 5", std::nullopt},
    {"--1", std::nullopt},
    {"-", std::nullopt},
    {".", std::nullopt},
    {"1e3", std::nullopt},
    {"0x10", std::nullopt},
    {"1,000", std::nullopt},
    {"1.2.3", std::nullopt},
};

TEST(HistoryConvert, Table) {
    for (const ConvertCase& c : kConvertCases) {
        // The quotes make leading and trailing blanks visible in a failure message.
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        EXPECT_EQ(ledger::parseWhole(c.text), c.value);
    }
}

// A NUL must not end the number early: a C-style conversion would stop there and accept 12.
TEST(HistoryConvert, NulInsideTextIsNotANumber) {
    // The literal is split because "\03" would be read as one octal escape. The explicit length 4
    // keeps the NUL and the 3 in the string; without it the string would end at "12".
    EXPECT_EQ(ledger::parseWhole(std::string("12\0"
                                             "3",
                                             4)),
              std::nullopt);
}

// One file's bytes and what the line reader must return for them. CR, LF and CRLF each end a line,
// and a run of CRs before an LF counts as one ending, while two CRs without an LF make a blank
// line. A byte-order mark is dropped only at the start of the file.
struct LinesCase {
    const char* name;
    std::string bytes;
    // Lines found, at most four. Leading blank lines are skipped only when enough lines follow: a
    // blank line and four values give the four values, but a blank line and three values are
    // returned as they stand, blank first.
    int count;
    // Slots from count upwards are padding here and are not compared.
    std::array<std::string, 4> lines;
};

const std::string kHuge(files::kHistoryReadLimit + 100, '7');

// Rows with more than four lines matter most: they show which lines are kept when blanks or junk
// surround the values.
const LinesCase kLinesCases[] = {
    {"crlf", "200\r\n0\r\n1\r\n1\r\n", 4, {"200", "0", "1", "1"}},
    {"cr only", "-120\r9\r14\r2\r", 4, {"-120", "9", "14", "2"}},
    {"lf only", "-120\n9\n14\n2\n", 4, {"-120", "9", "14", "2"}},
    {"mixed", "1\r\n2\r3\n4", 4, {"1", "2", "3", "4"}},
    {"empty lines count", "\r\n\r\n\n\r", 4, {"", "", "", ""}},
    {"last line unterminated", "5\r\n6\r\n7\r\n8", 4, {"5", "6", "7", "8"}},
    {"three lines", "200\r\n0\r\n1\r\n", 3, {"200", "0", "1", ""}},
    {"empty file", "", 0, {"", "", "", ""}},
    {"line longer than the limit", kHuge, 0, {"", "", "", ""}},
    {"junk after four lines", "1\r\n2\r\n3\r\n4\r\n" + kHuge, 4, {"1", "2", "3", "4"}},
    {"byte-order mark",
     "\xEF\xBB\xBF"
     "100000\r\n0\r\n5\r\n1\r\n",
     4,
     {"100000", "0", "5", "1"}},
    {"cr cr lf", "100000\r\r\n0\r\r\n5\r\r\n1\r\r\n", 4, {"100000", "0", "5", "1"}},
    {"long runs of cr before lf", "7\r\r\r\r\n8\r\n9\r\r\n10", 4, {"7", "8", "9", "10"}},
    {"blank first line", "\r\n100000\r\n0\r\n5\r\n1\r\n", 4, {"100000", "0", "5", "1"}},
    {"blank lines before the values",
     " \t\r\n\r\r\n\n100\r\n0\r\n5\r\n1\r\n",
     4,
     {"100", "0", "5", "1"}},
    {"mark and blank first line",
     "\xEF\xBB\xBF\r\n100\r\n0\r\n5\r\n1\r\n",
     4,
     {"100", "0", "5", "1"}},
    {"four lines are read as they stand", "\r\n\r\n\r\n3\r\n", 4, {"", "", "", "3"}},
    {"blank line among the values", "100000\r\n\r\n0\r\n5\r\n1\r\n", 4, {"100000", "", "0", "5"}},
    {"two lone crs are a blank line", "1\r\r2\r3\r4\r", 4, {"1", "", "2", "3"}},
    {"mark elsewhere is text",
     "1\r\n\xEF\xBB\xBF"
     "2\r\n3\r\n4\r\n",
     4,
     {"1",
      "\xEF\xBB\xBF"
      "2",
      "3", "4"}},
    {"a line cut off by the limit is no line",
     "\r\n1\r\n2\r\n3\r\n" + kHuge,
     4,
     {"", "1", "2", "3"}},
};

TEST(HistoryReadLines, Table) {
    // One storage serves the whole table, and each row replaces the same file name.
    storage::MemoryStorage kept;
    for (const LinesCase& c : kLinesCases) {
        SCOPED_TRACE(c.name);
        kept.files["bal.tvn"] = c.bytes;
        std::array<std::string, 4> lines;
        EXPECT_EQ(files::readHistoryLines(kept, "bal.tvn", lines), c.count);
        // Goes by the expected count, so a short file such as "three lines" is compared on its
        // three lines only.
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(lines[k], c.lines[k]);
    }
}

TEST(HistoryReadLines, MissingFileOrFolderReadsNothing) {
    storage::MemoryStorage kept;
    // Marks the name as something other than a regular file, such as a folder. The second name
    // below is not there at all; both must read as 0 lines, not as an error.
    kept.notRegular.insert("bal.tvn");
    std::array<std::string, 4> lines;
    EXPECT_EQ(files::readHistoryLines(kept, "bal.tvn", lines), 0);
    EXPECT_EQ(files::readHistoryLines(kept, "other.tvn", lines), 0);
}

// A started world whose history path lies in a temporary folder of its own. The tests change the
// state, save or read through the helpers, then look at the folder. The two fixtures below inherit
// it unchanged and only group the tests by reader.
class HistoryWrite : public ::testing::Test {
  protected:
    // Declared before the world, so the folder is created first and removed last.
    TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    void SetUp() override { t->services.history = tmp.history(); }
};

TEST_F(HistoryWrite, WritesFourCrLfLinesAndReplacesTheOldFile) {
    // Longer than the new contents, so a write over the old bytes without shortening the file
    // would leave a tail and fail the comparison.
    writeFile(tmp.history(), "old contents that are longer than the new ones\r\n");
    t->s().endingBalance = -120;
    t->s().coverage = 9;
    t->s().businessDay = 14;
    t->s().locations = 2;
    testing_support::saveHistory(t->w());
    EXPECT_EQ(readFile(tmp.history()), "-120\r\n9\r\n14\r\n2\r\n");
    EXPECT_TRUE(t->w().messages.empty());
    // Only the history file is left in the folder: the temporary file was renamed.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.dir))
        ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(HistoryWrite, ExtremeValuesRoundTrip) {
    // The lowest balance and the highest coverage have the longest texts and sit on the edges of
    // the range, so a narrower type or a sign slip on the way out or back would show.
    t->s().endingBalance = kMin;
    t->s().coverage = kMax;
    t->s().businessDay = 0;
    t->s().locations = 1;
    testing_support::saveHistory(t->w());
    std::array<std::string, 4> lines;
    // An ASSERT, because the conversions below mean nothing unless all four lines came back.
    ASSERT_EQ(t->services.readHistory(lines), 4);
    EXPECT_EQ(ledger::parseWhole(lines[0]), kMin);
    EXPECT_EQ(ledger::parseWhole(lines[1]), kMax);
}

TEST_F(HistoryWrite, FailureIsToldAndTheGameGoesOn) {
    // The parent folder does not exist, so no file can be created there.
    t->services.history = (tmp.dir / "no such folder" / "bal.tvn").string();
    t->s().endingBalance = 55;
    testing_support::saveHistory(t->w());
    ASSERT_EQ(t->w().messages.size(), 1u);
    EXPECT_EQ(t->w().messages.front(), "The Business History File Could Not Be Saved.");
    // A failed save leaves the state alone and does not end the game; the player gets one message.
    EXPECT_EQ(t->s().endingBalance, 55);
    EXPECT_FALSE(t->w().ended);
}

TEST_F(HistoryWrite, FailedSaveLeavesNoTemporaryFile) {
    // A folder standing where the file should be is never replaced.
    std::filesystem::create_directory(tmp.history());
    // The temporary file can be written here, but it cannot take the place of a folder.
    testing_support::saveHistory(t->w());
    EXPECT_EQ(t->w().messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(tmp.history()));
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(tmp.dir))
        ++entries;
    // The one entry is the folder itself; a second would be a leftover temporary file.
    EXPECT_EQ(entries, 1);
}

class HistoryNewDay : public HistoryWrite {};

TEST_F(HistoryNewDay, StoredValuesOpenTheNextDay) {
    writeFile(tmp.history(), "-120\r\n9\r\n14\r\n2\r\n");
    // The new-day reader turns yesterday's ending balance into both the beginning and the ending
    // balance, and adds one to the stored day: 14 opens as 15.
    testing_support::readHistory(t->w(), model::HistoryReader::newDay);
    const model::GameState& s = t->s();
    EXPECT_EQ(s.beginningBalance, -120);
    EXPECT_EQ(s.endingBalance, -120);
    EXPECT_EQ(s.coverage, 9);
    EXPECT_EQ(s.businessDay, 15);
    EXPECT_EQ(s.locations, 2);
    // The texts as read stay in the state beside the converted numbers.
    EXPECT_EQ(s.historyLines[0], "-120");
    EXPECT_EQ(s.historyLines[3], "2");
    EXPECT_TRUE(t->w().messages.empty());
    // A successful read leaves the file unchanged; only a save moves it on.
    EXPECT_EQ(readFile(tmp.history()), "-120\r\n9\r\n14\r\n2\r\n");
}

// One readable file and the state it must produce. The day is the one after conversion and the
// added day: "2.5" converts to 2 and opens day 3. At 2147483647 the day stays put instead of
// overflowing.
struct ReadCase {
    const char* name;
    std::string bytes;
    int32_t beginningBalance, coverage, businessDay, locations;
};

// Files the new-day reader takes as they are.
const ReadCase kGoodFiles[] = {
    {"day 0 after a closure opens day 1", "200\r\n0\r\n0\r\n3\r\n", 200, 0, 1, 3},
    {"day 1 opens day 2", "170\r\n30\r\n1\r\n1\r\n", 170, 30, 2, 1},
    {"cr only", "-120\r9\r14\r2\r", -120, 9, 15, 2},
    {"lf only", "-120\n9\n14\n2\n", -120, 9, 15, 2},
    {"fractions and blanks", " 12.5 \r\n13.5\r\n2.5\r\n1\r\n", 12, 14, 3, 1},
    {"largest day number stays at the limit", "1\r\n0\r\n2147483647\r\n1\r\n", 1, 0, kMax, 1},
};

TEST_F(HistoryNewDay, GoodFiles) {
    for (const ReadCase& c : kGoodFiles) {
        SCOPED_TRACE(c.name);
        writeFile(tmp.history(), c.bytes);
        // The world is shared by the rows, so a message from an earlier row would otherwise be
        // blamed on this one.
        t->w().messages.clear();
        testing_support::readHistory(t->w(), model::HistoryReader::newDay);
        EXPECT_EQ(t->s().beginningBalance, c.beginningBalance);
        EXPECT_EQ(t->s().endingBalance, c.beginningBalance);
        EXPECT_EQ(t->s().coverage, c.coverage);
        EXPECT_EQ(t->s().businessDay, c.businessDay);
        EXPECT_EQ(t->s().locations, c.locations);
        EXPECT_TRUE(t->w().messages.empty());
    }
}

// One file that cannot be used. A single bad value rejects the whole file, and the business starts
// afresh with balance 200, coverage 0, day 1 and one location.
struct DamagedCase {
    const char* name;
    std::string bytes;   // empty: no file at all
    // The values convert in file order and the fallback does not reset the ending balance. With
    // "75" and then "lots", 75 is already stored when coverage fails; with "rich" first, the
    // seeded 999 stays.
    int32_t endbalAfter; // values converted before the failure stay
};

// The binary row gives its length, 15, because its first byte is NUL: without it the string would
// be empty and the row would turn into a second missing file.
const DamagedCase kDamagedFiles[] = {
    {"missing file", "", 999},
    {"three lines", "50\r\n0\r\n1\r\n", 999},
    {"coverage not a number", "75\r\nlots\r\n1\r\n1\r\n", 75},
    {"balance not a number", "rich\r\n0\r\n1\r\n1\r\n", 999},
    {"balance beyond 32 bits", "2147483648\r\n0\r\n1\r\n1\r\n", 999},
    {"binary", std::string("\x00\xff\x13\x37\r\n\x01\r\n\x02\r\n\x03\r\n", 15), 999},
    {"huge", kHuge + "\r\n0\r\n1\r\n1\r\n", 999},
};

TEST_F(HistoryNewDay, DamagedFilesFallBackToANewBusiness) {
    for (const DamagedCase& c : kDamagedFiles) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(tmp.history());
        // Cleared too, or the copy set aside for one row would still be there for the next.
        std::filesystem::remove(tmp.history() + ".bad");
        if (!c.bytes.empty()) writeFile(tmp.history(), c.bytes);
        t->w().messages.clear();
        t->s() = model::GameState{};
        // These seeds differ from the values of a new business, so the checks below can tell a
        // field that was set from one that was left alone.
        t->s().endingBalance = 999;
        t->s().beginningBalance = -5;
        t->s().coverage = 40;
        t->s().businessDay = 9;
        t->s().locations = 4;
        testing_support::readHistory(t->w(), model::HistoryReader::newDay);
        ASSERT_EQ(t->w().messages.size(), 1u);
        EXPECT_EQ(t->w().messages.front(),
                  "Business History File Could Not Be Found.\r\nProceeding As A New Business");
        EXPECT_EQ(readFile(tmp.history()), "200\r\n0\r\n1\r\n1\r\n");
        EXPECT_EQ(t->s().beginningBalance, 200);
        EXPECT_EQ(t->s().coverage, 0);
        EXPECT_EQ(t->s().businessDay, 1);
        EXPECT_EQ(t->s().locations, 1);
        EXPECT_EQ(t->s().endingBalance, c.endbalAfter);
        // The damaged file is kept beside the new one, byte for byte.
        if (c.bytes.empty())
            EXPECT_FALSE(std::filesystem::exists(tmp.history() + ".bad"));
        else
            EXPECT_EQ(readFile(tmp.history() + ".bad"), c.bytes);
    }
}

// When the old file cannot be moved out of the way, the new business goes to bal-1.tvn and the
// player is told so in a second message.
TEST_F(HistoryNewDay, ADamagedFileThatCannotBeSetAsideIsNotOverwritten) {
    const std::string garbage = "garbage\r\n0\r\n";
    writeFile(tmp.history(), garbage);
    std::filesystem::create_directory(tmp.history() + ".bad"); // it cannot be set aside
    testing_support::readHistory(t->w(), model::HistoryReader::newDay);
    ASSERT_EQ(t->w().messages.size(), 2u);
    EXPECT_EQ(t->w().messages.front(),
              "Business History File Could Not Be Found.\r\nProceeding As A New Business");
    EXPECT_EQ(t->w().messages.back(), "The Old Business History File Was Left As It Was.\r\n"
                                      "This Business Is Kept In bal-1.tvn.");
    EXPECT_EQ(readFile(tmp.history()), garbage);
    EXPECT_EQ(readFile((tmp.dir / "bal-1.tvn").string()), "200\r\n0\r\n1\r\n1\r\n");
    // The day still opens as a new business, and its end is written beside the old file.
    EXPECT_EQ(t->s().beginningBalance, 200);
    EXPECT_EQ(t->s().coverage, 0);
    EXPECT_EQ(t->s().businessDay, 1);
    EXPECT_EQ(t->s().locations, 1);
    // Later saves must follow the same detour: only the balance changes, so bal-1.tvn goes from
    // 200 to 260 while the old file keeps its bytes.
    t->s().endingBalance = 260;
    testing_support::saveHistory(t->w());
    EXPECT_EQ(readFile(tmp.history()), garbage);
    EXPECT_EQ(readFile((tmp.dir / "bal-1.tvn").string()), "260\r\n0\r\n1\r\n1\r\n");
}

TEST_F(HistoryNewDay, FallbackInAFolderThatCannotBeWritten) {
    // The file cannot be found and cannot be created either, so the player gets both messages, yet
    // the new business still opens in memory.
    t->services.history = (tmp.dir / "gone" / "bal.tvn").string();
    testing_support::readHistory(t->w(), model::HistoryReader::newDay);
    ASSERT_EQ(t->w().messages.size(), 2u);
    EXPECT_EQ(t->w().messages.back(), "The Business History File Could Not Be Saved.");
    EXPECT_EQ(t->s().beginningBalance, 200);
    EXPECT_EQ(t->s().businessDay, 1);
}

class HistoryNewBusiness : public HistoryWrite {};

// This reader uses the fourth line alone. The three lines before it may hold anything, and a
// balance already set for the new business is kept.
TEST_F(HistoryNewBusiness, TakesOnlyTheLocations) {
    const std::string bytes = "junk\r\nmore junk\r\n?\r\n3\r\n";
    writeFile(tmp.history(), bytes);
    t->s().beginningBalance = 200;
    testing_support::readHistory(t->w(), model::HistoryReader::newBusiness);
    EXPECT_EQ(t->s().locations, 3);
    EXPECT_EQ(t->s().beginningBalance, 200);
    EXPECT_TRUE(t->w().messages.empty());
    EXPECT_EQ(readFile(tmp.history()), bytes);
}

// No file, no fourth line and a fourth line that is not a number all end the same way: one
// location and one message.
TEST_F(HistoryNewBusiness, NoUsableLocationsFallsBackToOne) {
    const std::string files[] = {"", "1\r\n2\r\n3\r\n", "1\r\n2\r\n3\r\nmany\r\n"};
    for (const std::string& bytes : files) {
        SCOPED_TRACE(bytes);
        std::filesystem::remove(tmp.history());
        if (!bytes.empty()) writeFile(tmp.history(), bytes);
        t->w().messages.clear();
        // Neither the fallback value nor a value in the files, so a 1 afterwards must have been
        // set by the reader.
        t->s().locations = 7;
        testing_support::readHistory(t->w(), model::HistoryReader::newBusiness);
        EXPECT_EQ(t->s().locations, 1);
        ASSERT_EQ(t->w().messages.size(), 1u);
        EXPECT_EQ(t->w().messages.front(),
                  "No Location History Available.\r\nYou now own 1 business location.");
        // The fallback writes nothing.
        if (bytes.empty()) {
            EXPECT_FALSE(std::filesystem::exists(tmp.history()));
        } else {
            EXPECT_EQ(readFile(tmp.history()), bytes);
        }
    }
}

} // namespace
