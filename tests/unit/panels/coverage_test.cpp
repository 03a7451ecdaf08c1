/*
 * Types an amount into the coverage panel, runs the purchase and checks that either a message
 * appears and the entry, coverage and premium stay as they were, or the premium is booked and the
 * day starts. A second test accepts a new location and checks what that leaves on the coverage
 * panel. Each case begins from a newly started World, so none depends on another.
 */
#include <gtest/gtest.h>

#include "ledger/temp_history.h"
#include "panels/coverage.h"
#include "support/fixture.h"

namespace {

using model::ControlId;
using model::Money;
using model::Panel;

const char* const kInvalid = "Invalid amount.  Enter a number zero(0) or greater.";

// One purchase: coverage is what is held before it and coverageAfter what is held then. In a
// refused case premium and coverageAfter are not looked at.
struct OkCase {
    const char* name;
    const char* entry;
    model::Money beginningBalance, coverage;
    bool newBusiness;
    const char* message; // nullptr: accepted
    model::Money premium, coverageAfter;
};

// The amount is tested against the funds first and then against the total of 100. With funds of 80
// and coverage of 60, an entry of 50 passes the first and fails the second, as 60 + 50 = 110. For
// an existing business the limit in the funds message is the smaller of the funds and the room
// left: 60 in funds and 100 - 70 = 30 in room give 30. A new business may go past 100, and its
// amount replaces the coverage: 10 after 90 gives 10.
const OkCase kCases[] = {
    {"empty", "", 200, 0, false, kInvalid, 0, 0},
    {"blanks only", "   ", 200, 0, false, kInvalid, 0, 0},
    {"letters", "ten", 200, 0, false, kInvalid, 0, 0},
    {"negative on a new day", "-5", 200, 0, false, kInvalid, 0, 0},
    {"negative for a new business", "-50", 200, 0, true, kInvalid, 0, 0},
    {"beyond 32 bits", "9999999999", 200, 0, false, kInvalid, 0, 0},
    {"exponent", "1e2", 200, 0, false, kInvalid, 0, 0},
    {"0 in debt", "0", -35, 10, false, nullptr, 0, 10},
    {"0 with coverage 100", "0", 200, 100, false, nullptr, 0, 100},
    {"0 with coverage carried above 100", "0", 200, 150, false, nullptr, 0, 150},
    {"minus 0", "-0", 200, 20, false, nullptr, 0, 20},
    {"limit below the funds", "61", 60, 70, false,
     "You have $60 available in your account.\r\nEnter a number from 0 to 30.", 0, 0},
    {"limit is the funds", "25", 20, 70, false,
     "You have $20 available in your account.\r\nEnter a number from 0 to 20.", 0, 0},
    {"funds equal to the room left", "31", 30, 70, false,
     "You have $30 available in your account.\r\nEnter a number from 0 to 30.", 0, 0},
    {"more than the funds in debt", "5", -35, 0, false,
     "You have $-35 available in your account.\r\nEnter a number from 0 to -35.", 0, 0},
    {"too much", "50", 80, 60, false,
     "Total coverage cannot exceed $100.\r\n60 + 50 = 110 - Too Much!", 0, 0},
    {"up to the limit", "40", 80, 60, false, nullptr, 40, 100},
    {"all the funds", "30", 30, 0, false, nullptr, 30, 30},
    {"blanks around", " 30 ", 200, 0, false, nullptr, 30, 30},
    {"half rounds down to even", "2.5", 200, 0, false, nullptr, 2, 2},
    {"half rounds up to even", "3.5", 200, 0, false, nullptr, 4, 4},
    {"new business above 100", "150", 200, 0, true, nullptr, 150, 150},
    {"new business all the funds", "200", 200, 0, true, nullptr, 200, 200},
    {"new business beyond the funds", "250", 200, 0, true,
     "You have $200 available in your account.\r\nEnter a number from 0 to 100.", 0, 0},
    {"new business sets rather than adds", "10", 200, 90, true, nullptr, 10, 10},
};

TEST(CoverageOk, Cases) {
    for (const OkCase& c : kCases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder tmp;
        auto t = testing_support::startedWorld();
        t->services.history = tmp.history();
        model::World& w = t->w();
        model::GameState& s = t->s();
        s.beginningBalance = c.beginningBalance;
        s.coverage = c.coverage;
        s.newBusiness = c.newBusiness;
        // No accepted case gives -1, so it shows that a refusal left the premium alone; a 0 could
        // also come from an accepted entry of 0.
        s.premium = -1;
        s.businessDay = 1;
        s.locations = 1;
        model::showOnlyPanel(w, Panel::coverage);
        w.control(ControlId::coverageEntry).text = c.entry;

        panels::buyCoverage(w);

        if (c.message) {
            // Fatal, because front() on an empty vector is undefined.
            ASSERT_EQ(w.messages.size(), 1u);
            EXPECT_EQ(w.messages.front(), c.message);
            EXPECT_EQ(s.premium, -1);
            EXPECT_EQ(s.coverage, c.coverage);
            EXPECT_TRUE(w.panel(Panel::coverage).visible);
            EXPECT_EQ(w.control(ControlId::coverageEntry).text, c.entry);
            EXPECT_FALSE(s.dayOpen);
            continue;
        }
        EXPECT_TRUE(w.messages.empty());
        EXPECT_EQ(s.premium, c.premium);
        EXPECT_EQ(s.coverage, c.coverageAfter);
        // The day has started, with the premium taken off its ending balance.
        EXPECT_FALSE(w.panel(Panel::coverage).visible);
        EXPECT_TRUE(s.dayOpen);
        EXPECT_EQ(s.phase, model::Phase::showFaces);
        // With a balance of 200 and an entry of 30 this is 170.
        EXPECT_EQ(s.endingBalance, c.beginningBalance - c.premium);
        EXPECT_EQ(w.control(ControlId::coverageEntry).text, "0");
    }
}

TEST(CoverageLocationOk, SetsUpTheNewLocationPurchase) {
    auto t = testing_support::startedWorld();
    model::World& w = t->w();
    t->s().beginningBalance = 200;
    w.control(ControlId::coverageEntry).text = "12";
    // Hidden beforehand, so that finding it visible afterwards is the work of the call; the 12
    // typed in it must survive.
    w.control(ControlId::coverageEntry).visible = false;
    // An old caption, which the call replaces with a single blank and not with an empty text.
    w.control(ControlId::currentCoverage).text = "Current Coverage: $40";
    model::showOnlyPanel(w, Panel::newLocation);
    panels::acceptNewLocation(w);
    EXPECT_EQ(w.control(ControlId::availableFunds).text, "Available Funds: $200");
    EXPECT_EQ(w.control(ControlId::currentCoverage).text, " ");
    EXPECT_EQ(w.control(ControlId::coverageInstructions).text,
              model::withPrices(model::kNewCoverageInstructions));
    EXPECT_EQ(w.control(ControlId::coverageEntry).text, "12");
    EXPECT_TRUE(w.control(ControlId::coverageEntry).visible);
    EXPECT_TRUE(w.panel(Panel::coverage).visible);
    EXPECT_FALSE(w.panel(Panel::newLocation).visible);
    EXPECT_FALSE(w.panel(Panel::dayMenu).visible);
    EXPECT_FALSE(w.panel(Panel::bankruptcy).visible);
}

} // namespace
