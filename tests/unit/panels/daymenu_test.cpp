#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/temp_history.h"
#include "panels/coverage.h"
#include "panels/daymenu.h"
#include "support/fixture.h"

namespace {

using app::C;
using app::Long;
using app::Panel;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

const char* const kPenalty = "You still have customers waiting.  $20\r\n"
                             "will be deducted from your earnings\r\n"
                             "for poor customer service.";

class DayMenuTest : public ::testing::Test {
  protected:
    TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    app::World& w() { return t->w(); }
    app::GameState& s() { return t->s(); }
    void SetUp() override { t->services.history = tmp.history(); }
    const std::string& text(C id) { return w().ctl(id).text; }
    bool shown(Panel p) { return w().panel(p).visible; }
    void expectOnly(Panel p) {
        for (Panel q : {Panel::picholdcoverage, Panel::picholdstrtquit, Panel::picholdnewlocat,
                        Panel::picholdbankrupt})
            EXPECT_EQ(shown(q), q == p) << app::kPanelRows[static_cast<int>(q)].name;
    }
};

struct FormCase {
    const char* name;
    Long begbal, coverage;
    const char* funds;
    const char* current;
    const char* enter; // nullptr: the full purchase text
    bool entry;
};

const char* const kNoFunds =
    "You have no funds available to purchase insurance coverage for this business day.";
const char* const kFull = "You have more than enough Insurance Coverage for now.  Insurance "
                          "Coverage cannot exceed $100 at any given time.";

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
        writeFile(tmp.history(), std::to_string(c.begbal) + "\r\n" + std::to_string(c.coverage) +
                                     "\r\n4\r\n1\r\n");
        w().ctl(C::txtcoverage).text = "77";
        panels::cmdnewday_Click(w());
        EXPECT_EQ(text(C::lblavailfunds), c.funds);
        EXPECT_EQ(text(C::lblavailcoverage), c.current);
        EXPECT_EQ(text(C::lblentercoverage),
                  c.enter ? std::string(c.enter) : std::string(panels::kEnterCoverageText));
        EXPECT_EQ(text(C::txtcoverage), "0");
        EXPECT_EQ(w().ctl(C::txtcoverage).visible, c.entry);
        expectOnly(Panel::picholdcoverage);
        EXPECT_EQ(s().busday, 5);
    }
}

TEST_F(DayMenuTest, FirstNewDayReadsOnlyAndFallsBackWithoutAFile) {
    s().newbusiness = true;
    s().endbal = 999; // an undealt program charges nothing and writes nothing
    panels::cmdnewday_Click(w());
    EXPECT_FALSE(s().newbusiness);
    ASSERT_EQ(w().messages.size(), 1u);
    EXPECT_EQ(w().messages.front(),
              "Business History File Could Not Be Found.\r\nProceeding As A New Business");
    EXPECT_EQ(readFile(tmp.history()), "200\r\n0\r\n1\r\n1\r\n");
    EXPECT_EQ(s().begbal, 200);
    EXPECT_EQ(s().coverage, 0);
    EXPECT_EQ(s().busday, 1);
    EXPECT_EQ(s().locations, 1);
    // The fallback leads to the purchase form.
    EXPECT_EQ(text(C::lblavailcoverage), "Current Coverage: $0");
    EXPECT_TRUE(w().ctl(C::txtcoverage).visible);

    const std::string stored = "80\r\n10\r\n6\r\n2\r\n";
    writeFile(tmp.history(), stored);
    w().messages.clear();
    panels::cmdnewday_Click(w());
    EXPECT_EQ(readFile(tmp.history()), stored);
    EXPECT_TRUE(w().messages.empty());
}

struct LeaveCase {
    const char* name;
    int curcust;
    bool penalty;
};

const LeaveCase kLeaving[] = {
    {"customers still waiting", 5, true},
    {"last customer served", 11, true},
    {"after the bus", 12, false},
};

TEST_F(DayMenuTest, NewDayAfterADealtDayWritesAndReadsBack) {
    for (const LeaveCase& c : kLeaving) {
        SCOPED_TRACE(c.name);
        w().messages.clear();
        s().dealt = true;
        s().curcust = static_cast<app::Integer>(c.curcust);
        s().endbal = 170;
        s().coverage = 27;
        s().busday = 1;
        s().locations = 1;
        panels::cmdnewday_Click(w());
        const Long carried = c.penalty ? 150 : 170;
        EXPECT_EQ(readFile(tmp.history()), std::to_string(carried) + "\r\n27\r\n1\r\n1\r\n");
        EXPECT_EQ(s().begbal, carried);
        EXPECT_EQ(s().endbal, carried);
        EXPECT_EQ(s().busday, 2);
        if (c.penalty) {
            ASSERT_EQ(w().messages.size(), 1u);
            EXPECT_EQ(w().messages.front(), kPenalty);
        } else {
            EXPECT_TRUE(w().messages.empty());
        }
    }
}

TEST_F(DayMenuTest, PenaltyIsTakenOffTheBalanceWithoutAThresholdTest) {
    s().dealt = true;
    s().curcust = 0;
    s().endbal = -49990; // the penalty passes the closure limit, but no event is booked
    s().busday = 3;
    s().locations = 1;
    panels::cmdnewday_Click(w());
    EXPECT_EQ(s().begbal, -50010);
    EXPECT_FALSE(shown(Panel::picholdbankrupt));
    EXPECT_TRUE(shown(Panel::picholdcoverage));
    // The statistics panel is not refreshed by the penalty.
    EXPECT_EQ(text(C::lblendbal), "$0");
}

TEST_F(DayMenuTest, NewBusinessSetsUpWithoutWriting) {
    const std::string stored = "-4000\r\n60\r\n300\r\n3\r\n";
    writeFile(tmp.history(), stored);
    s().dealt = true;
    s().curcust = 4;
    s().endbal = -4100;
    s().coverage = 60;
    s().busday = 301;
    w().ctl(C::txtcoverage).text = "45";
    w().ctl(C::txtcoverage).visible = false;
    panels::cmdnewbus_Click(w());
    EXPECT_TRUE(s().newbusiness);
    EXPECT_EQ(s().busday, 1);
    EXPECT_EQ(s().begbal, 200);
    EXPECT_EQ(s().coverage, 0);
    EXPECT_EQ(s().locations, 3);
    EXPECT_EQ(s().endbal, -4100);
    EXPECT_EQ(text(C::lblavailfunds), "Available Funds: $200");
    EXPECT_EQ(text(C::lblavailcoverage), " ");
    EXPECT_EQ(text(C::lblentercoverage), std::string(panels::kEnterNewCoverageText));
    EXPECT_EQ(text(C::txtcoverage), "45");
    EXPECT_TRUE(w().ctl(C::txtcoverage).visible);
    expectOnly(Panel::picholdcoverage);
    EXPECT_TRUE(w().messages.empty());
    EXPECT_EQ(readFile(tmp.history()), stored);
}

TEST_F(DayMenuTest, NewBusinessWithoutHistoryOwnsOneLocation) {
    panels::cmdnewbus_Click(w());
    EXPECT_EQ(s().locations, 1);
    ASSERT_EQ(w().messages.size(), 1u);
    EXPECT_EQ(w().messages.front(),
              "No Location History Available.\r\nYou now own 1 business location.");
    EXPECT_FALSE(std::filesystem::exists(tmp.history()));
}

TEST_F(DayMenuTest, QuitBeforeAnyDayWritesNothing) {
    panels::cmdquitday_Click(w());
    EXPECT_TRUE(w().ended);
    EXPECT_FALSE(std::filesystem::exists(tmp.history()));
}

TEST_F(DayMenuTest, QuitDuringADayChargesWritesThenEndsAfterTheMessage) {
    s().dayopen = true;
    s().curcust = 3;
    s().endbal = 230;
    s().coverage = 12;
    s().busday = 8;
    s().locations = 2;
    panels::cmdquitday_Click(w());
    EXPECT_EQ(readFile(tmp.history()), "210\r\n12\r\n8\r\n2\r\n");
    ASSERT_EQ(w().messages.size(), 1u);
    EXPECT_EQ(w().messages.front(), kPenalty);
    EXPECT_TRUE(w().quitRequested);
    EXPECT_FALSE(w().ended); // the program ends at the message's OK
}

TEST_F(DayMenuTest, QuitAfterTheBusWritesWithoutPenalty) {
    s().dayopen = true;
    s().curcust = 12;
    s().endbal = 230;
    panels::cmdquitday_Click(w());
    EXPECT_EQ(readFile(tmp.history()), "230\r\n0\r\n0\r\n0\r\n");
    EXPECT_TRUE(w().ended);
}

TEST_F(DayMenuTest, QuitHotSpotOpensTheMenuAndLeavesTheDayRunning) {
    app::setTimer(w(), app::TimerId::tmrdeliver, true);
    for (Panel p : {Panel::picholdnewlocat, Panel::picholdbankrupt, Panel::picholdcoverage}) {
        SCOPED_TRACE(app::kPanelRows[static_cast<int>(p)].name);
        panels::showCyclePanel(w(), p);
        w().ctl(C::lblholdstrtquit).text = "You Have Reached The End Of Day 3. Do You Want To";
        panels::imgquitgame_Click(w());
        EXPECT_EQ(text(C::lblholdstrtquit), "What Would You Like To Do?");
        expectOnly(Panel::picholdstrtquit);
    }
    EXPECT_TRUE(app::timerOn(w(), app::TimerId::tmrdeliver));
    EXPECT_FALSE(std::filesystem::exists(tmp.history()));
}

TEST_F(DayMenuTest, BankruptcyOkEndsTheProgram) {
    panels::cmdbankruptok_Click(w());
    EXPECT_TRUE(w().ended);
}

} // namespace
