/*
 * Checks what booking an event does to a business: its totals, ending balance, labels, sounds,
 * pose timer and panels. The fixture books the event, carries out the queued effects, and only
 * then do the tests look at the state, the controls and the history file. Balances are the
 * beginning balance plus parking income less premium and the four costs, held within 32 bits. That
 * balance and the business day then decide whether a location is awarded or the business closes.
 * Tests that need a clean start replace the world and call SetUp again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "app/apply_effects.h"
#include "ledger/ledger.h"
#include "ledger/temp_history.h"
#include "model/names.h"
#include "support/fixture.h"

namespace {

using model::ControlId;
using model::Money;
using model::Panel;
using services::Sound;
using testing_support::readFile;
using testing_support::TempFolder;

constexpr Money kMax = std::numeric_limits<Money>::max();
constexpr Money kMin = std::numeric_limits<Money>::min();

// A started world with a history file in a temporary folder. The starting values, balance 500 on
// day 3, lie far from the award and closure limits, so an ordinary event changes only its own
// total and the balance.
class LedgerTest : public ::testing::Test {
  protected:
    TempFolder tmp;
    // Tests replace this world inside a loop; w() and s() look it up on each call, so they follow
    // the replacement.
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    model::World& w() { return t->w(); }
    model::GameState& s() { return t->s(); }
    // Must be called by hand after t is replaced, since a fresh world has neither this history
    // path nor these starting values.
    void SetUp() override {
        t->services.history = tmp.history();
        s().beginningBalance = 500;
        s().businessDay = 3;
        s().locations = 1;
    }
    // Books the event as the game does: its effects (a closure's history write among them)
    // carried out when the booking returns.
    void apply(model::Event event) {
        // The order matters: until the effects are applied, a closure has not yet written its
        // file.
        ledger::book(w(), event);
        app::applyEffects(w());
    }
    // Refers to text inside the current world, so it must not be kept across a replacement of t.
    const std::string& text(ControlId id) { return w().control(id).text; }
    bool shown(Panel p) { return w().panel(p).visible; }
};

// Three forms of the same number: number() is plain, money() puts a dollar sign before any minus,
// and grouped() adds commas. saturate() brings a 64-bit sum back to the nearest 32-bit limit.
TEST(LedgerFormat, NumbersAndBalances) {
    EXPECT_EQ(ledger::number(0), "0");
    EXPECT_EQ(ledger::number(-35), "-35");
    EXPECT_EQ(ledger::number(100000), "100000");
    EXPECT_EQ(ledger::money(-35), "$-35");
    EXPECT_EQ(ledger::money(kMin), "$-2147483648");
    // Widened before the addition; adding 1 in 32 bits would overflow before saturate() saw the
    // value.
    EXPECT_EQ(ledger::saturate(int64_t{kMax} + 1), kMax);
    for (const auto& [v, text] :
         std::initializer_list<std::pair<int64_t, const char*>>{{0, "0"},
                                                                {999, "999"},
                                                                {1000, "1,000"},
                                                                {100000, "100,000"},
                                                                {-1234567, "-1,234,567"}})
        EXPECT_EQ(model::grouped(v), text) << v;
    EXPECT_EQ(ledger::saturate(int64_t{kMin} - 1), kMin);
}

// One event, the coverage it starts with and everything it must change. The two bump rows show the
// choice made there: with coverage 3 the claim uses up all 3 and costs nothing, while with 2 the
// coverage stays at 2 and the collision costs 50.
struct EventCase {
    model::Event event;
    Money coverageBefore;
    // nullopt means the event is silent.
    std::optional<Sound> sound;
    // Pose changes the event asks for; 0 means the pose timer must stay off.
    int flips;
    // Totals after the event: parking, collisions, tickets, bus fares, complaints, coverage.
    Money parkingIncome, collisionCost, ticketCost, busFareCost, complaintCost, coverage;
    ControlId label;   // the label that shows the changed total
    const char* shows; // its text
};

const EventCase kEvents[] = {
    {model::Event::parking, 9, std::nullopt, 0, 20, 0, 0, 0, 0, 9, ControlId::parkingIncome, "20"},
    {model::Event::bump, 3, Sound::bumphorn, 2, 0, 0, 0, 0, 0, 0, ControlId::coverageLeft, "0"},
    {model::Event::bump, 2, Sound::bumphorn, 2, 0, 50, 0, 0, 0, 2, ControlId::uninsuredCollisions,
     "50"},
    {model::Event::ticket, 9, Sound::siren, 0, 0, 0, 15, 0, 0, 9, ControlId::tickets, "15"},
    {model::Event::tooLong, 9, Sound::toolong, 7, 0, 0, 0, 0, 15, 9, ControlId::complaints, "15"},
    {model::Event::annoyed, 9, Sound::annoyance, 0, 0, 0, 0, 0, 15, 9, ControlId::complaints, "15"},
    {model::Event::busFare, 9, Sound::cartaken, 0, 0, 0, 0, 10, 0, 9, ControlId::busFares, "10"},
};

TEST_F(LedgerTest, EachEventChangesItsTotalLabelAndSound) {
    for (const EventCase& c : kEvents) {
        SCOPED_TRACE(std::string(model::nameOf(c.event)) + " with coverage " +
                     std::to_string(c.coverageBefore));
        // A fresh world for each row, because totals, sounds and the timer would otherwise carry
        // over from the row before.
        t = testing_support::startedWorld();
        SetUp();
        s().coverage = c.coverageBefore;
        apply(c.event);
        EXPECT_EQ(s().parkingIncome, c.parkingIncome);
        EXPECT_EQ(s().collisionCost, c.collisionCost);
        EXPECT_EQ(s().ticketCost, c.ticketCost);
        EXPECT_EQ(s().busFareCost, c.busFareCost);
        EXPECT_EQ(s().complaintCost, c.complaintCost);
        EXPECT_EQ(s().coverage, c.coverage);
        EXPECT_EQ(text(c.label), c.shows);
        const std::vector<Sound> sounds =
            c.sound ? std::vector<Sound>{*c.sound} : std::vector<Sound>{};
        EXPECT_EQ(t->heard().sounds, sounds);
        EXPECT_EQ(model::timerOn(w(), model::TimerId::poses), c.flips > 0);
        if (c.flips > 0) {
            // Checked only when a flip was asked for; the count of poses done must start again
            // from 0.
            EXPECT_EQ(s().poseFlips, c.flips);
            EXPECT_EQ(s().poseCount, 0);
        }
        // Each row touches one total, so this comes to 500 plus or minus one amount: 520 for
        // parking, 450 for the uninsured bump. Coverage is not money and stays out of the sum.
        const Money expected = 500 + c.parkingIncome - c.collisionCost - c.ticketCost -
                               c.busFareCost - c.complaintCost;
        EXPECT_EQ(s().endingBalance, expected);
        EXPECT_EQ(text(ControlId::endingBalance), "$" + std::to_string(expected));
        EXPECT_EQ(s().lastEvent, c.event); // it stays the last event until another is booked
    }
}

TEST_F(LedgerTest, EventsWithoutATotalOnlyRecomputeTheBalance) {
    for (model::Event event :
         {model::Event::premium, model::Event::noAdjustment, model::Event::none}) {
        SCOPED_TRACE(std::string(model::nameOf(event)));
        // Every term of the balance is non-zero and is set again on each pass, so a term left out
        // or added with the wrong sign would change the 405.
        s().premium = 30;
        s().parkingIncome = 40;
        s().collisionCost = 50;
        s().ticketCost = 15;
        s().busFareCost = 10;
        s().complaintCost = 30;
        apply(event);
        EXPECT_EQ(s().endingBalance, 500 + 40 - 30 - 50 - 15 - 10 - 30);
        EXPECT_EQ(text(ControlId::endingBalance), "$405");
        EXPECT_EQ(s().parkingIncome, 40);
        // The world is not replaced in this loop, so no earlier event may have made a sound
        // either.
        EXPECT_TRUE(t->heard().sounds.empty());
        EXPECT_FALSE(model::timerOn(w(), model::TimerId::poses));
    }
}

TEST_F(LedgerTest, DebtReadsWithTheDollarBeforeTheMinus) {
    s().beginningBalance = 10;
    // The premium alone turns 10 into a debt: 10 - 45 = -35.
    s().premium = 45;
    apply(model::Event::premium);
    EXPECT_EQ(s().endingBalance, -35);
    EXPECT_EQ(text(ControlId::endingBalance), "$-35");
}

TEST_F(LedgerTest, SumsSaturateAtThe32BitLimits) {
    s().beginningBalance = 0;
    s().premium = kMax;
    // Parking adds to a total already at the limit, which must stay there. The balance is then 0 +
    // 2147483647 - 2147483647 = 0, so income and premium cancel exactly.
    s().parkingIncome = kMax;
    apply(model::Event::parking);
    EXPECT_EQ(s().parkingIncome, kMax);
    EXPECT_EQ(text(ControlId::parkingIncome), std::to_string(kMax));
    EXPECT_EQ(s().endingBalance, 0);

    // The balance is saturated before the threshold: a new location, no wrap into debt.
    t = testing_support::startedWorld();
    SetUp();
    s().beginningBalance = kMax;
    // The sum is 4294967294, which would wrap to -2 in 32 bits and earn nothing. Held at the limit
    // it passes $100,000, and the second location proves it.
    s().parkingIncome = kMax;
    apply(model::Event::parking);
    EXPECT_EQ(s().locations, 2);
    EXPECT_FALSE(shown(Panel::bankruptcy));

    t = testing_support::startedWorld();
    SetUp();
    s().beginningBalance = kMin;
    // The opposite edge: -2147483648 - 2147483647 is -4294967295, which would wrap to 1 and keep
    // the business open.
    s().complaintCost = kMax;
    apply(model::Event::annoyed);
    EXPECT_EQ(s().complaintCost, kMax);
    // Closed for debt: the balance went down to the limit, not round to a fortune.
    EXPECT_TRUE(shown(Panel::bankruptcy));
    EXPECT_EQ(s().locations, 1);
}

// One balance and day on or next to a limit. An award comes from exactly 100000 or from day 1825;
// a closure needs a debt beyond 50000, so -50000 stays open and -50001 closes.
struct ThresholdCase {
    const char* name;
    Money endingBalance; // reached through the beginning balance with no other totals
    int32_t businessDay;
    bool award;
    // When both reasons hold, the earnings text is the one shown.
    const char* why;
    // Can be true together with award, as in the last row: the debt closes the business on the day
    // it earns a location for its five years.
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
        // The folder outlives the worlds, so a file written by an earlier closure would spoil the
        // check that nothing was written.
        std::filesystem::remove(tmp.history());
        s().beginningBalance = c.endingBalance;
        s().businessDay = c.businessDay;
        // Not zero, so that both an award and a closure can be seen to clear it.
        s().coverage = 40;
        s().premium = 0;
        s().locations = 2;
        // Matches the count set above, because rows without an award still expect "2" on the
        // label.
        w().control(ControlId::locations).text = "2";
        // Opened first so that its closing can be seen; it stays open only when neither limit is
        // reached.
        model::showPanel(w(), Panel::coverage, true);
        apply(model::Event::noAdjustment);

        EXPECT_EQ(s().newBusiness, c.award);
        EXPECT_EQ(s().locations, c.award ? 3 : 2);
        EXPECT_EQ(text(ControlId::locations), c.award ? "3" : "2");
        EXPECT_EQ(text(ControlId::newLocationReason), c.why);
        if (c.award) {
            EXPECT_EQ(text(ControlId::businessDay), "1");
            EXPECT_EQ(s().beginningBalance, 200);
        }
        // A new location's panel shows its $200 at once; a closure leaves the debt showing.
        EXPECT_EQ(text(ControlId::endingBalance),
                  c.award && !c.closure ? "$200" : "$" + std::to_string(c.endingBalance));

        if (c.closure) {
            // A closure puts these values into the state and the file while the label keeps the
            // debt. Day 0 is stored because the new-day reader adds one, so the next start opens
            // day 1. When an award comes too, the file carries the added location: three, not two.
            EXPECT_EQ(s().endingBalance, 200);
            EXPECT_EQ(s().coverage, 0);
            EXPECT_EQ(s().businessDay, 0);
            EXPECT_EQ(readFile(tmp.history()),
                      "200\r\n0\r\n0\r\n" + std::to_string(s().locations) + "\r\n");
        } else {
            // A new location's balance is its $200, whatever the old one had.
            EXPECT_EQ(s().endingBalance, c.award ? 200 : c.endingBalance);
            EXPECT_EQ(s().businessDay, c.award ? 1 : c.businessDay);
            EXPECT_EQ(s().coverage, c.award ? 0 : 40);
            // Neither an award nor an ordinary event writes the history.
            EXPECT_FALSE(std::filesystem::exists(tmp.history()));
        }

        EXPECT_EQ(shown(Panel::bankruptcy), c.closure);
        // Bankruptcy takes precedence: a location earned by the same event is counted, but its
        // panel is not shown.
        EXPECT_EQ(shown(Panel::newLocation), c.award && !c.closure);
        EXPECT_EQ(shown(Panel::coverage), !c.award && !c.closure);
        if (c.award || c.closure) {
            EXPECT_FALSE(shown(Panel::dayMenu));
        }
    }
}

// A new location starts every total at zero, as its panel says, and the panel shows it: the
// rest of the day is charged to the new location alone.
TEST_F(LedgerTest, AwardStartsEveryTotalOfTheNewLocationAtZero) {
    // 100060 + 60 - 30 - 50 - 15 - 10, less the $15 complaint: exactly $100,000.
    s().beginningBalance = 100060;
    s().premium = 30;
    s().coverage = 12;
    s().parkingIncome = 60;
    s().collisionCost = 50;
    s().ticketCost = 15;
    s().busFareCost = 10;
    apply(model::Event::annoyed);
    // An ASSERT, since the zeros below are expected only if the award took place.
    ASSERT_TRUE(shown(Panel::newLocation));
    // A reference, not a copy: it reads the state the event left behind.
    const model::GameState& after = s();
    for (Money total : {after.premium, after.coverage, after.parkingIncome, after.collisionCost,
                        after.ticketCost, after.busFareCost, after.complaintCost})
        EXPECT_EQ(total, 0);
    EXPECT_EQ(s().beginningBalance, 200);
    EXPECT_EQ(s().endingBalance, 200);
    for (ControlId label :
         {ControlId::coverageLeft, ControlId::parkingIncome, ControlId::uninsuredCollisions,
          ControlId::tickets, ControlId::busFares, ControlId::complaints})
        EXPECT_EQ(text(label), "0");
    EXPECT_EQ(text(ControlId::beginningBalance), "$200");
    EXPECT_EQ(text(ControlId::endingBalance), "$200");

    // Charged to the new location from zero: 200 - 15 = 185. Had the old complaint survived, the
    // total would be 30.
    apply(model::Event::tooLong);
    EXPECT_EQ(s().complaintCost, 15);
    EXPECT_EQ(s().endingBalance, 185);
    EXPECT_EQ(text(ControlId::endingBalance), "$185");
}

// Unlike an award, a closure leaves the day's totals and the beginning balance for the player to
// see. The booked ticket raises 30 to 45, and -50000 - 45 = -50045 is beyond the debt limit.
TEST_F(LedgerTest, ClosureLeavesTheDayTotalsAndBeginningBalance) {
    s().beginningBalance = -50000;
    s().ticketCost = 30;
    apply(model::Event::ticket);
    EXPECT_TRUE(shown(Panel::bankruptcy));
    EXPECT_EQ(s().beginningBalance, -50000);
    EXPECT_EQ(s().ticketCost, 45);
    EXPECT_EQ(text(ControlId::endingBalance), "$-50045");
}

TEST_F(LedgerTest, StatisticsPanelShowsEveryField) {
    s().beginningBalance = -35;
    s().coverage = 9;
    s().parkingIncome = 20;
    s().collisionCost = 50;
    s().ticketCost = 15;
    s().complaintCost = 30;
    s().busFareCost = 10;
    // One less than the other fields add up to, -120, so the panel must show the stored balance
    // and not work it out again.
    s().endingBalance = -121;
    s().businessDay = 14;
    s().locations = 2;
    // Called directly, with no event booked: filling the labels depends on the state alone.
    ledger::showLedger(w());
    EXPECT_EQ(text(ControlId::beginningBalance), "$-35");
    EXPECT_EQ(text(ControlId::coverageLeft), "9");
    EXPECT_EQ(text(ControlId::parkingIncome), "20");
    EXPECT_EQ(text(ControlId::uninsuredCollisions), "50");
    EXPECT_EQ(text(ControlId::tickets), "15");
    EXPECT_EQ(text(ControlId::complaints), "30");
    EXPECT_EQ(text(ControlId::busFares), "10");
    EXPECT_EQ(text(ControlId::endingBalance), "$-121");
    EXPECT_EQ(text(ControlId::businessDay), "14");
    EXPECT_EQ(text(ControlId::locations), "2");
}

} // namespace
