/*
 * Runs the rules behind the day menu, the coverage panel and the closing of the program, and
 * compares the state, the panels, the messages and the history file afterwards. The file holds
 * four CR LF lines: balance, coverage, business day and locations. A test sets up the state or the
 * file, passes a rule to run(), which also carries out the file reads and writes the rule asked
 * for, and then looks at both sides. Leaving a day writes the file and starting the next reads it
 * back, so many values checked in the state have been through the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ledger/temp_history.h"
#include "lot/lot_fixture.h"
#include "panels/coverage.h"
#include "panels/daymenu.h"
#include "storage/memory_storage.h"
#include "support/fixture.h"

namespace {

using model::ControlId;
using model::Money;
using model::Panel;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// The whole message is compared, CR LF line ends included. The 20 named here is the amount the
// tests below expect to be missing from the balance.
const char* const kPenalty = "You still have customers waiting.  $20\r\n"
                             "will be deducted from your earnings\r\n"
                             "for poor customer service.";

// Each test gets its own temporary folder and started world. SetUp points the world at the
// folder's history file, so a test that replaces t has to call SetUp again or supply other
// storage.
class DayMenuTest : public ::testing::Test {
  protected:
    TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    model::World& w() { return t->w(); }
    model::GameState& s() { return t->s(); }
    void SetUp() override { t->services.history = tmp.history(); }
    const std::string& text(ControlId id) { return w().control(id).text; }
    // A rule of the day menu as the game runs it: its effects, the history file's reads and
    // writes among them, carried out when it returns.
    void run(void (*rule)(model::Rules)) {
        // A rule only records its effects. Without applyEffects the history file would be neither
        // read nor written, and checks made after the rule would see a half-finished change.
        rule(w());
        app::applyEffects(w());
    }
    bool shown(Panel p) { return w().panel(p).visible; }
    void expectOnly(Panel p) {
        // Looks at just the four panels that take turns in this place; others, such as the notice
        // or the rules, are not tested.
        for (Panel q : {Panel::coverage, Panel::dayMenu, Panel::newLocation, Panel::bankruptcy})
            EXPECT_EQ(shown(q), q == p) << model::kPanelRows[static_cast<int>(q)].name;
    }
};

// One history file and the coverage form it must lead to. A single blank in funds or current means
// that the label is emptied, and entry tells whether the player may type an amount.
struct FormCase {
    const char* name;
    model::Money beginningBalance, coverage;
    const char* funds;
    const char* current;
    const char* enter; // nullptr: the full purchase text
    bool entry;
};

const char* const kNoFunds =
    "You have no funds available to purchase insurance coverage for this business day.";
const char* const kFull = "You have more than enough Insurance Coverage for now.  Insurance "
                          "Coverage cannot exceed $100 at any given time.";

// A balance of 0 or less is tested before the coverage, so 0 with full coverage still gives the
// no-funds text. Coverage of 99 may be topped up, while 100 and above closes the entry field.
const FormCase kForms[] = {
    {"balance 0", 0, 0, "Available Funds: $0", " ", kNoFunds, false},
    {"balance 0, full coverage", 0, 100, "Available Funds: $0", " ", kNoFunds, false},
    {"debt", -35, 20, "Available Funds: $-35", " ", kNoFunds, false},
    {"coverage 99", 1, 99, "Available Funds: $1", "Current Coverage: $99", nullptr, true},
    {"no coverage", 200, 0, "Available Funds: $200", "Current Coverage: $0", nullptr, true},
    {"coverage 100", 200, 100, " ", "Current Coverage: $100", kFull, false},
    {"coverage 150", 5, 150, " ", "Current Coverage: $150", kFull, false},
};

TEST_F(DayMenuTest, NewDayFormsOfTheCoveragePanel) {
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.name);
        // The file says day 4, so the new day has to be 5: the number stored is that of the day
        // last played.
        writeFile(tmp.history(), std::to_string(c.beginningBalance) + "\r\n" +
                                     std::to_string(c.coverage) + "\r\n4\r\n1\r\n");
        // A leftover amount from an earlier visit, which startNewDay has to replace with 0.
        w().control(ControlId::coverageEntry).text = "77";
        run(panels::startNewDay);
        EXPECT_EQ(text(ControlId::availableFunds), c.funds);
        EXPECT_EQ(text(ControlId::currentCoverage), c.current);
        EXPECT_EQ(text(ControlId::coverageInstructions),
                  c.enter ? std::string(c.enter) : model::withPrices(model::kCoverageInstructions));
        EXPECT_EQ(text(ControlId::coverageEntry), "0");
        EXPECT_EQ(w().control(ControlId::coverageEntry).visible, c.entry);
        expectOnly(Panel::coverage);
        EXPECT_EQ(s().businessDay, 5);
    }
}

TEST_F(DayMenuTest, FirstNewDayReadsOnlyAndFallsBackWithoutAFile) {
    s().newBusiness = true;
    // With no day dealt, the 999 must not reach the file. What is written below is the new
    // business that replaces the missing file: 200, no coverage, day 1, one location.
    s().endingBalance = 999; // an undealt program charges nothing and writes nothing
    run(panels::startNewDay);
    EXPECT_FALSE(s().newBusiness);
    ASSERT_EQ(w().messages.size(), 1u);
    EXPECT_EQ(w().messages.front(),
              "Business History File Could Not Be Found.\r\nProceeding As A New Business");
    EXPECT_EQ(readFile(tmp.history()), "200\r\n0\r\n1\r\n1\r\n");
    EXPECT_EQ(s().beginningBalance, 200);
    EXPECT_EQ(s().coverage, 0);
    // The fallback opens day 1 itself, unlike a file that was read, whose day is raised by one.
    EXPECT_EQ(s().businessDay, 1);
    EXPECT_EQ(s().locations, 1);
    // The fallback leads to the purchase form.
    EXPECT_EQ(text(ControlId::currentCoverage), "Current Coverage: $0");
    EXPECT_TRUE(w().control(ControlId::coverageEntry).visible);

    // Now that a file exists, the same rule must leave it byte for byte as it is, since still no
    // day has been dealt.
    const std::string stored = "80\r\n10\r\n6\r\n2\r\n";
    writeFile(tmp.history(), stored);
    w().messages.clear();
    run(panels::startNewDay);
    EXPECT_EQ(readFile(tmp.history()), stored);
    EXPECT_TRUE(w().messages.empty());
}

// A day left with the line at currentCustomer, and whether the penalty is due for it.
struct LeaveCase {
    const char* name;
    int currentCustomer;
    bool penalty;
};

// The limit lies between 11 and 12: serving the last customer is not enough, and the penalty falls
// away only once the count has reached 12.
const LeaveCase kLeaving[] = {
    {"customers still waiting", 5, true},
    {"last customer served", 11, true},
    {"after the bus", 12, false},
};

TEST_F(DayMenuTest, NewDayAfterADealtDayWritesAndReadsBack) {
    for (const LeaveCase& c : kLeaving) {
        SCOPED_TRACE(c.name);
        w().messages.clear();
        // The loop keeps one world, and the previous round has already left its day. Both fields
        // must be put back, or this round would neither charge nor write.
        s().dealt = true;
        s().dayEnd = model::DayEnd::none; // as if this day had just been dealt
        s().currentCustomer = static_cast<int16_t>(c.currentCustomer);
        s().endingBalance = 170;
        s().coverage = 27;
        s().businessDay = 1;
        s().locations = 1;
        run(panels::startNewDay);
        // 170 less the penalty of 20 is 150. This amount is written with day 1, then read back as
        // the opening balance of day 2.
        const model::Money carried = c.penalty ? 150 : 170;
        EXPECT_EQ(readFile(tmp.history()), std::to_string(carried) + "\r\n27\r\n1\r\n1\r\n");
        EXPECT_EQ(s().beginningBalance, carried);
        EXPECT_EQ(s().endingBalance, carried);
        EXPECT_EQ(s().businessDay, 2);
        if (c.penalty) {
            ASSERT_EQ(w().messages.size(), 1u);
            EXPECT_EQ(w().messages.front(), kPenalty);
        } else {
            EXPECT_TRUE(w().messages.empty());
        }
    }
}

// The ways the player leaves a day: the day menu's two and closing the window.
struct LeaveWay {
    const char* name;
    void (*leave)(model::Rules);
};

const LeaveWay kLeaveWays[] = {
    {"Start A New Day", panels::startNewDay},
    {"Quit For The Day", panels::quitForTheDay},
    {"closing the window", panels::quitAtOnce},
};

// A day under way on the lot: dealt, customers in line, every timer of play running, the
// arrows, cars and customers taking clicks.
void dayInPlay(model::World& w) {
    // Expects a started world and changes only state, timers and the enabled flags; the history
    // file is left to the caller. With currentCustomer at 5, leaving this day costs the penalty.
    model::GameState& s = w.state;
    s.dealt = s.dayOpen = true;
    s.dayEnd = model::DayEnd::none;
    s.currentCustomer = 5;
    for (int k = 0; k < timers::kTimers; ++k)
        model::setTimer(w, static_cast<model::TimerId>(k), true);
    w.control(ControlId::sidewaysArrow).enabled = true;
    w.control(ControlId::upArrow).enabled = true;
    for (int i = 0; i < 12; ++i)
        w.car(i).enabled = w.customer(i).enabled = true;
}

// A day left that cannot be written: the player hears of it right after the penalty, and the
// new day opens from the file as it stands, or from a new business when there is none; Quit
// For The Day ends the game only after both boxes' OK.
TEST_F(DayMenuTest, ADayThatCannotBeWrittenIsToldAndTheNewDayReadsTheFileAsItStands) {
    const std::string notSaved = "The Business History File Could Not Be Saved.";
    const std::string notFound =
        "Business History File Could Not Be Found.\r\nProceeding As A New Business";
    // file is the stored text before the day is left, or nullopt for none; messages lists the
    // boxes expected, in the order they are raised.
    struct Case {
        const char* name;
        std::optional<std::string> file;
        model::Money beginningBalance;
        int32_t businessDay;
        std::vector<std::string> messages;
    };
    // With a file, the day's own 230 is lost and the new day opens from the stored 500, day 4 + 1
    // = 5. Without one the failure is told twice, since first the left day and then the fallback's
    // new business cannot be written.
    const Case cases[] = {
        {"a file from the day before", "500\r\n10\r\n4\r\n1\r\n", 500, 5, {kPenalty, notSaved}},
        {"no file", std::nullopt, 200, 1, {kPenalty, notSaved, notFound, notSaved}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage::MemoryStorage files;
        if (c.file) files.files["bal.tvn"] = *c.file;
        // Set after the file is put in place, so that the world can still read it but every write
        // fails.
        files.unwritable = true;
        t = testing_support::startedWorld();
        t->services.keptFiles = &files;
        dayInPlay(w());
        s().endingBalance = 230;
        s().businessDay = 5;
        run(panels::startNewDay);
        EXPECT_EQ(std::vector<std::string>(w().messages.begin(), w().messages.end()), c.messages);
        EXPECT_EQ(s().beginningBalance, c.beginningBalance);
        EXPECT_EQ(s().businessDay, c.businessDay);
        // A failed write must neither create a file nor damage the one that is there.
        EXPECT_EQ(files.files.count("bal.tvn"), c.file ? 1u : 0u);
        if (c.file) {
            EXPECT_EQ(files.files["bal.tvn"], *c.file);
        }
    }

    storage::MemoryStorage files;
    files.unwritable = true;
    t = testing_support::startedWorld();
    t->services.keptFiles = &files;
    dayInPlay(w());
    run(panels::quitForTheDay);
    EXPECT_EQ(std::vector<std::string>(w().messages.begin(), w().messages.end()),
              (std::vector<std::string>{kPenalty, notSaved}));
    // The wish to quit is kept while the two boxes are open; ended stays false until they have
    // been answered.
    EXPECT_TRUE(w().quitRequested);
    EXPECT_FALSE(w().ended);
}

TEST_F(DayMenuTest, ADayIsLeftOnce) {
    // The first leave is by startNewDay in each round; the loop varies the second one, so that no
    // pair of ways charges the same day twice.
    for (const LeaveWay& again : kLeaveWays) {
        SCOPED_TRACE(again.name);
        t = testing_support::startedWorld();
        // The world has just been replaced, and the new one does not know the temporary history
        // file yet.
        SetUp();
        writeFile(tmp.history(), "500\r\n10\r\n4\r\n1\r\n");
        dayInPlay(w());
        s().endingBalance = 230;
        s().coverage = 12;
        s().businessDay = 5;
        s().locations = 1;
        run(panels::startNewDay);
        EXPECT_EQ(s().dayEnd, model::DayEnd::left);
        // 230 less 20 is 210, stored under day 5. A second charge would show as 190 in the file,
        // in the balance and as another message in the log.
        EXPECT_EQ(readFile(tmp.history()), "210\r\n12\r\n5\r\n1\r\n");
        EXPECT_EQ(s().beginningBalance, 210);
        EXPECT_EQ(s().businessDay, 6);
        // Back to the menu from the coverage panel, and leaving again: nothing more.
        run(again.leave);
        EXPECT_EQ(readFile(tmp.history()), "210\r\n12\r\n5\r\n1\r\n");
        EXPECT_EQ(s().endingBalance, 210);
        EXPECT_EQ(s().businessDay, 6);
        EXPECT_EQ(testing_support::shown(w()).messageLog.size(), 1u); // the one penalty message
    }
}

TEST_F(DayMenuTest, LeavingStopsTheDaysPlayAndLeavesItsPicture) {
    for (const LeaveWay& way : kLeaveWays) {
        SCOPED_TRACE(way.name);
        t = testing_support::startedWorld();
        SetUp();
        dayInPlay(w());
        s().bumped = s().lotCollision = true; // a collision waiting for the arrow's release
        // Copies taken before leaving, to show that the rule switches things off without
        // repainting the car or the customer.
        const render::Bitmap car = testing_support::image(w(), w().carBox(3));
        const render::Bitmap customer = testing_support::image(w(), w().customerBox(3));
        run(way.leave);
        for (model::TimerId id :
             {model::TimerId::drive, model::TimerId::streetTraffic, model::TimerId::delivery,
              model::TimerId::waitClock, model::TimerId::poses, model::TimerId::phase})
            EXPECT_FALSE(model::timerOn(w(), id)) << timers::kTimerNames[static_cast<int>(id)];
        EXPECT_FALSE(w().control(ControlId::sidewaysArrow).enabled);
        EXPECT_FALSE(w().control(ControlId::upArrow).enabled);
        for (int i = 0; i < 12; ++i) {
            EXPECT_FALSE(w().car(i).enabled);
            EXPECT_FALSE(w().customer(i).enabled);
            // Disabled but not hidden: the lot stays in view behind the menu, it just takes no
            // more clicks.
            EXPECT_TRUE(w().car(i).visible);
        }
        EXPECT_FALSE(s().bumped);
        EXPECT_FALSE(s().lotCollision);
        EXPECT_TRUE(lot_testing::samePixels(testing_support::image(w(), w().carBox(3)), car));
        EXPECT_TRUE(
            lot_testing::samePixels(testing_support::image(w(), w().customerBox(3)), customer));
    }
}

TEST_F(DayMenuTest, ANewBusinessDropsTheDayAndIsWrittenOnLeavingWithoutAPenalty) {
    for (const LeaveWay& way : kLeaveWays) {
        SCOPED_TRACE(way.name);
        t = testing_support::startedWorld();
        SetUp();
        writeFile(tmp.history(), "5000\r\n30\r\n7\r\n2\r\n");
        dayInPlay(w());
        s().endingBalance = 5100;
        s().businessDay = 8;
        // Dropping the day stops its play at once but leaves the file alone, so the stored
        // business is replaced only when the player goes on to leave.
        run(panels::startNewBusiness);
        EXPECT_EQ(s().dayEnd, model::DayEnd::dropped);
        EXPECT_FALSE(model::timerOn(w(), model::TimerId::waitClock));
        EXPECT_FALSE(w().control(ControlId::upArrow).enabled);
        EXPECT_EQ(readFile(tmp.history()), "5000\r\n30\r\n7\r\n2\r\n");
        run(way.leave);
        // The new business takes over the 2 locations of the old file and starts with 200, no
        // coverage and day 1. The 5100 of the dropped day is gone.
        EXPECT_EQ(readFile(tmp.history()), "200\r\n0\r\n1\r\n2\r\n");
        EXPECT_TRUE(testing_support::shown(w())
                        .messageLog.empty()); // customers were waiting, yet no penalty
        // Once written, the new business is not written again before its first day.
        if (way.leave == panels::startNewDay) {
            EXPECT_EQ(s().beginningBalance, 200);
            EXPECT_EQ(s().businessDay, 2);
            // Four values that the game would not store here serve as a marker: if quitting wrote
            // the new business again, they would be overwritten.
            writeFile(tmp.history(), "1\r\n1\r\n1\r\n1\r\n");
            run(panels::quitForTheDay);
            EXPECT_EQ(readFile(tmp.history()), "1\r\n1\r\n1\r\n1\r\n");
        }
    }
}

TEST_F(DayMenuTest, ANewBusinessBeforeAnyDayIsNotWrittenOnQuitting) {
    writeFile(tmp.history(), "5000\r\n30\r\n7\r\n2\r\n");
    run(panels::startNewBusiness);
    // No day was dealt before the new business was chosen, so nothing was dropped and quitting has
    // nothing to write. The old business is still there at the next start.
    run(panels::quitForTheDay);
    EXPECT_TRUE(w().ended);
    EXPECT_EQ(readFile(tmp.history()), "5000\r\n30\r\n7\r\n2\r\n");
}

TEST_F(DayMenuTest, PenaltyIsTakenOffTheBalanceWithoutAThresholdTest) {
    s().dealt = true;
    s().currentCustomer = 0;
    s().endingBalance = -49990; // the penalty passes the closure limit, but no event is booked
    s().businessDay = 3;
    s().locations = 1;
    run(panels::startNewDay);
    // -49990 less 20 gives -50010, which comes back from the file as the opening balance. A booked
    // event at this balance would have closed the business; the new day opens its coverage form
    // instead.
    EXPECT_EQ(s().beginningBalance, -50010);
    EXPECT_FALSE(shown(Panel::bankruptcy));
    EXPECT_TRUE(shown(Panel::coverage));
    // The statistics panel is not refreshed by the penalty.
    EXPECT_EQ(text(ControlId::endingBalance), "$0");
}

TEST_F(DayMenuTest, NewBusinessSetsUpWithoutWriting) {
    const std::string stored = "-4000\r\n60\r\n300\r\n3\r\n";
    writeFile(tmp.history(), stored);
    s().dealt = true;
    s().currentCustomer = 4;
    s().endingBalance = -4100;
    s().coverage = 60;
    s().businessDay = 301;
    // Unlike startNewDay, this rule keeps what stands in the entry field, and it must show the
    // field again if an earlier form had hidden it.
    w().control(ControlId::coverageEntry).text = "45";
    w().control(ControlId::coverageEntry).visible = false;
    run(panels::startNewBusiness);
    EXPECT_TRUE(s().newBusiness);
    EXPECT_EQ(s().businessDay, 1);
    EXPECT_EQ(s().beginningBalance, 200);
    EXPECT_EQ(s().coverage, 0);
    // The one value taken from the stored file; balance, coverage and day start afresh.
    EXPECT_EQ(s().locations, 3);
    EXPECT_EQ(s().endingBalance, 200); // what the file stores for the new business
    EXPECT_EQ(text(ControlId::availableFunds), "Available Funds: $200");
    EXPECT_EQ(text(ControlId::currentCoverage), " ");
    EXPECT_EQ(text(ControlId::coverageInstructions),
              model::withPrices(model::kNewCoverageInstructions));
    EXPECT_EQ(text(ControlId::coverageEntry), "45");
    EXPECT_TRUE(w().control(ControlId::coverageEntry).visible);
    expectOnly(Panel::coverage);
    EXPECT_TRUE(w().messages.empty());
    EXPECT_EQ(readFile(tmp.history()), stored);
}

TEST_F(DayMenuTest, NewBusinessWithoutHistoryOwnsOneLocation) {
    // Without a file the locations fall back to 1 and the player is told so. In contrast to
    // startNewDay, no file is created here.
    run(panels::startNewBusiness);
    EXPECT_EQ(s().locations, 1);
    ASSERT_EQ(w().messages.size(), 1u);
    EXPECT_EQ(w().messages.front(),
              "No Location History Available.\r\nYou now own 1 business location.");
    EXPECT_FALSE(std::filesystem::exists(tmp.history()));
}

TEST_F(DayMenuTest, QuitBeforeAnyDayWritesNothing) {
    run(panels::quitForTheDay);
    EXPECT_TRUE(w().ended);
    EXPECT_FALSE(std::filesystem::exists(tmp.history()));
}

TEST_F(DayMenuTest, QuitDuringADayChargesWritesThenEndsAfterTheMessage) {
    // dayOpen is the flag set here, where the new-day tests set dealt: an open day is enough for
    // quitting to charge and write.
    s().dayOpen = true;
    s().currentCustomer = 3;
    s().endingBalance = 230;
    s().coverage = 12;
    s().businessDay = 8;
    s().locations = 2;
    run(panels::quitForTheDay);
    EXPECT_EQ(readFile(tmp.history()), "210\r\n12\r\n8\r\n2\r\n");
    ASSERT_EQ(w().messages.size(), 1u);
    EXPECT_EQ(w().messages.front(), kPenalty);
    // The penalty box is still waiting for its OK, so the rule only asks to quit. The file has
    // been written by then.
    EXPECT_TRUE(w().quitRequested);
    EXPECT_FALSE(w().ended); // the program ends at the message's OK
}

TEST_F(DayMenuTest, QuitAfterTheBusWritesWithoutPenalty) {
    s().dayOpen = true;
    s().currentCustomer = 12;
    s().endingBalance = 230;
    run(panels::quitForTheDay);
    // Coverage, day and locations were not set in this test and are written as the zeros they
    // hold. No message is waiting, so the program ends right away.
    EXPECT_EQ(readFile(tmp.history()), "230\r\n0\r\n0\r\n0\r\n");
    EXPECT_TRUE(w().ended);
}

TEST_F(DayMenuTest, QuitHotSpotOpensTheMenuAndLeavesTheDayRunning) {
    // A timer of play that is running, to show that opening the menu by itself does not leave the
    // day.
    model::setTimer(w(), model::TimerId::delivery, true);
    for (Panel p : {Panel::newLocation, Panel::bankruptcy, Panel::coverage}) {
        SCOPED_TRACE(model::kPanelRows[static_cast<int>(p)].name);
        model::showOnlyPanel(w(), p);
        // The title left over from the end of a day has to give way to the general question each
        // time.
        w().control(ControlId::dayMenuTitle).text =
            "You Have Reached The End Of Day 3. Do You Want To";
        run(panels::openDayMenu);
        EXPECT_EQ(text(ControlId::dayMenuTitle), "What Would You Like To Do?");
        expectOnly(Panel::dayMenu);
    }
    EXPECT_TRUE(model::timerOn(w(), model::TimerId::delivery));
    EXPECT_FALSE(std::filesystem::exists(tmp.history()));
}

TEST_F(DayMenuTest, BankruptcyOkEndsTheProgram) {
    // Accepting the closure ends the program directly, with no message to wait for.
    run(panels::acceptClosure);
    EXPECT_TRUE(w().ended);
}

} // namespace
