#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "ledger/ledger.h"
#include "ledger/temp_history.h"
#include "support/fixture.h"

namespace {

using app::C;
using app::Long;
using app::Panel;
using platform::Sound;
using testing_support::readFile;
using testing_support::TempFolder;

constexpr Long kMax = std::numeric_limits<Long>::max();
constexpr Long kMin = std::numeric_limits<Long>::min();

class LedgerTest : public ::testing::Test {
  protected:
    TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    app::World& w() { return t->w(); }
    app::GameState& s() { return t->s(); }
    void SetUp() override {
        t->services.history = tmp.history();
        s().begbal = 500;
        s().busday = 3;
        s().locations = 1;
    }
    void apply(const char* name) {
        s().eventname = name;
        ledger::applyevent(w());
    }
    const std::string& text(C id) { return w().ctl(id).text; }
    bool shown(Panel p) { return w().panel(p).visible; }
};

TEST(LedgerFormat, NumbersAndBalances) {
    EXPECT_EQ(ledger::number(0), "0");
    EXPECT_EQ(ledger::number(-35), "-35");
    EXPECT_EQ(ledger::number(100000), "100000");
    EXPECT_EQ(ledger::money(-35), "$-35");
    EXPECT_EQ(ledger::money(kMin), "$-2147483648");
    EXPECT_EQ(ledger::saturate(int64_t{kMax} + 1), kMax);
    EXPECT_EQ(ledger::saturate(int64_t{kMin} - 1), kMin);
}

struct EventCase {
    const char* name;
    Long coverageBefore;
    std::optional<Sound> sound;
    int flips;
    // Totals after the event: parking, collisions, tickets, bus fares, complaints, coverage.
    Long parkincome, collisioncost, ticketcost, busfarecost, complaintcost, coverage;
    C label;           // the label that shows the changed total
    const char* shows; // its text
};

const EventCase kEvents[] = {
    {"parking", 9, std::nullopt, 0, 20, 0, 0, 0, 0, 9, C::lblparking, "20"},
    {"bump", 3, Sound::bumphorn, 2, 0, 0, 0, 0, 0, 0, C::lblcoverage, "0"},
    {"bump", 2, Sound::bumphorn, 2, 0, 50, 0, 0, 0, 2, C::lbluninscollis, "50"},
    {"ticket", 9, Sound::siren, 0, 0, 0, 15, 0, 0, 9, C::lbltickets, "15"},
    {"toolong", 9, Sound::toolong, 7, 0, 0, 0, 0, 15, 9, C::lblcomplaints, "15"},
    {"annoyed", 9, Sound::annoyance, 0, 0, 0, 0, 0, 15, 9, C::lblcomplaints, "15"},
    {"busfare", 9, Sound::cartaken, 0, 0, 0, 0, 10, 0, 9, C::lblbusfare, "10"},
};

TEST_F(LedgerTest, EachEventChangesItsTotalLabelAndSound) {
    for (const EventCase& c : kEvents) {
        SCOPED_TRACE(std::string(c.name) + " with coverage " + std::to_string(c.coverageBefore));
        t = testing_support::startedWorld();
        SetUp();
        s().coverage = c.coverageBefore;
        apply(c.name);
        EXPECT_EQ(s().parkincome, c.parkincome);
        EXPECT_EQ(s().collisioncost, c.collisioncost);
        EXPECT_EQ(s().ticketcost, c.ticketcost);
        EXPECT_EQ(s().busfarecost, c.busfarecost);
        EXPECT_EQ(s().complaintcost, c.complaintcost);
        EXPECT_EQ(s().coverage, c.coverage);
        EXPECT_EQ(text(c.label), c.shows);
        const std::vector<Sound> sounds =
            c.sound ? std::vector<Sound>{*c.sound} : std::vector<Sound>{};
        EXPECT_EQ(t->services.sounds, sounds);
        EXPECT_EQ(app::timerOn(w(), app::TimerId::tmrposes), c.flips > 0);
        if (c.flips > 0) {
            EXPECT_EQ(s().poselimit, c.flips);
            EXPECT_EQ(s().posecount, 0);
        }
        const Long expected =
            500 + c.parkincome - c.collisioncost - c.ticketcost - c.busfarecost - c.complaintcost;
        EXPECT_EQ(s().endbal, expected);
        EXPECT_EQ(text(C::lblendbal), "$" + std::to_string(expected));
        EXPECT_EQ(s().eventname, c.name); // the name stays until a caller stores another
    }
}

TEST_F(LedgerTest, PremiumAndUnknownNamesOnlyRecomputeTheBalance) {
    for (const char* name : {"premium", "noadj", "", "Parking"}) {
        SCOPED_TRACE(name);
        s().premium = 30;
        s().parkincome = 40;
        s().collisioncost = 50;
        s().ticketcost = 15;
        s().busfarecost = 10;
        s().complaintcost = 30;
        apply(name);
        EXPECT_EQ(s().endbal, 500 + 40 - 30 - 50 - 15 - 10 - 30);
        EXPECT_EQ(text(C::lblendbal), "$405");
        EXPECT_EQ(s().parkincome, 40);
        EXPECT_TRUE(t->services.sounds.empty());
        EXPECT_FALSE(app::timerOn(w(), app::TimerId::tmrposes));
    }
}

TEST_F(LedgerTest, DebtReadsWithTheDollarBeforeTheMinus) {
    s().begbal = 10;
    s().premium = 45;
    apply("premium");
    EXPECT_EQ(s().endbal, -35);
    EXPECT_EQ(text(C::lblendbal), "$-35");
}

TEST_F(LedgerTest, SumsSaturateAtThe32BitLimits) {
    s().begbal = kMax;
    s().parkincome = kMax;
    apply("parking");
    EXPECT_EQ(s().parkincome, kMax);
    EXPECT_EQ(text(C::lblparking), std::to_string(kMax));
    // The balance is saturated before the threshold: a new location, no wrap into debt.
    EXPECT_EQ(s().locations, 2);
    EXPECT_FALSE(shown(Panel::picholdbankrupt));

    t = testing_support::startedWorld();
    SetUp();
    s().begbal = kMin;
    s().complaintcost = kMax;
    apply("annoyed");
    EXPECT_EQ(s().complaintcost, kMax);
    // Closed for debt: the balance went down to the limit, not round to a fortune.
    EXPECT_TRUE(shown(Panel::picholdbankrupt));
    EXPECT_EQ(s().locations, 1);
}

struct ThresholdCase {
    const char* name;
    Long endbal; // reached through begbal with no other totals
    Long busday;
    bool award;
    const char* why;
    bool closure;
};

const ThresholdCase kThresholds[] = {
    {"99999 earned", 99999, 3, false, "", false},
    {"100000 earned", 100000, 3, true, "You've Reached $100,000 In Earnings", false},
    {"day 1824", 500, 1824, false, "", false},
    {"day 1825", 500, 1825, true, "You've Been In Business For 5 Years", false},
    {"both reasons", 100000, 1825, true, "You've Reached $100,000 In Earnings", false},
    {"debt 50000", -50000, 3, false, "", false},
    {"debt 50001", -50001, 3, false, "", true},
    {"day 1825 deep in debt", -50001, 1825, true, "You've Been In Business For 5 Years", true},
};

TEST_F(LedgerTest, Thresholds) {
    for (const ThresholdCase& c : kThresholds) {
        SCOPED_TRACE(c.name);
        t = testing_support::startedWorld();
        SetUp();
        std::filesystem::remove(tmp.history());
        s().begbal = c.endbal;
        s().busday = c.busday;
        s().coverage = 40;
        s().premium = 0;
        s().locations = 2;
        w().ctl(C::lbllocations).text = "2";
        app::showPanel(w(), Panel::picholdcoverage, true);
        apply("noadj");

        EXPECT_EQ(s().newbusiness, c.award);
        EXPECT_EQ(s().locations, c.award ? 3 : 2);
        EXPECT_EQ(text(C::lbllocations), c.award ? "3" : "2");
        EXPECT_EQ(text(C::lbllocationwhy), c.why);
        if (c.award) {
            EXPECT_EQ(text(C::lblbusday), "1");
            EXPECT_EQ(s().begbal, 200);
        }
        // The ending balance label keeps showing the old location's balance, or the debt.
        EXPECT_EQ(text(C::lblendbal), "$" + std::to_string(c.endbal));

        if (c.closure) {
            EXPECT_EQ(s().endbal, 200);
            EXPECT_EQ(s().coverage, 0);
            EXPECT_EQ(s().busday, 0);
            EXPECT_EQ(readFile(tmp.history()),
                      "200\r\n0\r\n0\r\n" + std::to_string(s().locations) + "\r\n");
        } else {
            EXPECT_EQ(s().endbal, c.endbal);
            EXPECT_EQ(s().busday, c.award ? 1 : c.busday);
            EXPECT_EQ(s().coverage, c.award ? 0 : 40);
            // Neither an award nor an ordinary event writes the history.
            EXPECT_FALSE(std::filesystem::exists(tmp.history()));
        }

        EXPECT_EQ(shown(Panel::picholdbankrupt), c.closure);
        EXPECT_EQ(shown(Panel::picholdnewlocat), c.award && !c.closure);
        EXPECT_EQ(shown(Panel::picholdcoverage), !c.award && !c.closure);
        if (c.award || c.closure) {
            EXPECT_FALSE(shown(Panel::picholdstrtquit));
        }
    }
}

TEST_F(LedgerTest, ClosureLeavesTheDayTotalsAndBeginningBalance) {
    s().begbal = -50000;
    s().ticketcost = 30;
    apply("ticket");
    EXPECT_TRUE(shown(Panel::picholdbankrupt));
    EXPECT_EQ(s().begbal, -50000);
    EXPECT_EQ(s().ticketcost, 45);
    EXPECT_EQ(text(C::lblendbal), "$-50045");
}

TEST_F(LedgerTest, StatisticsPanelShowsEveryField) {
    s().begbal = -35;
    s().coverage = 9;
    s().parkincome = 20;
    s().collisioncost = 50;
    s().ticketcost = 15;
    s().complaintcost = 30;
    s().busfarecost = 10;
    s().endbal = -121;
    s().busday = 14;
    s().locations = 2;
    ledger::showstats(w());
    EXPECT_EQ(text(C::lblbeginbal), "$-35");
    EXPECT_EQ(text(C::lblcoverage), "9");
    EXPECT_EQ(text(C::lblparking), "20");
    EXPECT_EQ(text(C::lbluninscollis), "50");
    EXPECT_EQ(text(C::lbltickets), "15");
    EXPECT_EQ(text(C::lblcomplaints), "30");
    EXPECT_EQ(text(C::lblbusfare), "10");
    EXPECT_EQ(text(C::lblendbal), "$-121");
    EXPECT_EQ(text(C::lblbusday), "14");
    EXPECT_EQ(text(C::lbllocations), "2");
}

} // namespace
