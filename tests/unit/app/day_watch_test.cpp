// Each way a day ends gives one journal line with the day's own figures, whatever the same
// input does next (the following day's set-up, a new business's $200, a closure's reset).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/apply_effects.h"
#include "app/day_watch.h"
#include "app/dispatch.h"
#include "files/history_file.h"
#include "ledger/ledger.h"
#include "ledger/temp_history.h"
#include "lot/phase.h"
#include "panels/coverage.h"
#include "panels/daymenu.h"
#include "support/fixture.h"

namespace {

using journal::DayEntry;
using journal::DayFigures;
using journal::Ending;
using model::ControlId;

struct Watched {
    testing_support::TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    size_t linesSeen = 0;
    model::World& w() { return t->w(); }

    Watched() { t->services.history = tmp.history(); }

    // The game after an input: the effects carried out (the days the rules closed, the one
    // played out to its bus among them, go to the journal then), and the day watched for the
    // next day's start. The line the journal gained, if any.
    std::optional<DayEntry> look(bool closing = false) {
        w().dayWatch.closing = closing;
        testing_support::shown(w());
        app::watchDay(w().dayWatch, w());
        const std::vector<DayEntry> days = journal::read(t->services.storage()).days;
        EXPECT_LE(days.size(), linesSeen + 1) << "one line at most per input";
        if (days.size() == linesSeen) return std::nullopt;
        linesSeen = days.size();
        return days.back();
    }
    // Day `day` of a business whose file holds `balance`, 30 of coverage bought.
    void openDay(int balance, int day) {
        ASSERT_TRUE(t->services.writeHistory({balance, 0, day - 1, 1}));
        panels::startNewDay(w());
        testing_support::shown(w()); // the history read that opens the day
        w().control(ControlId::coverageEntry).text = "30";
        t->services.queued.assign(24, 0.5);
        panels::buyCoverage(w());
        ASSERT_TRUE(w().state.dealt);
        ASSERT_FALSE(look()); // the watch takes the day up
        ASSERT_TRUE(w().dayWatch.running);
    }
};

struct EndCase {
    const char* name;
    std::function<void(Watched&)> end;
    bool closing;
    Ending ending;
    int location, day;
    DayFigures figures;
};

// Day 3 of a business with $500 on file; each case ends it after a $15 complaint.
const EndCase kEnds[] = {
    {"quit for the day, customers waiting",
     [](Watched& x) { panels::quitForTheDay(x.w()); },
     false,
     Ending::quit,
     1,
     3,
     {500, 30, 0, 0, 0, 0, 15, 435}},
    {"a new day started in the middle of this one",
     [](Watched& x) { panels::startNewDay(x.w()); },
     false,
     Ending::quit,
     1,
     3,
     {500, 30, 0, 0, 0, 0, 15, 435}},
    {"the window closed",
     [](Watched& x) { panels::quitAtOnce(x.w()); },
     true,
     Ending::windowClosed,
     1,
     3,
     {500, 30, 0, 0, 0, 0, 15, 435}},
    {"dropped for a new business",
     [](Watched& x) { panels::startNewBusiness(x.w()); },
     false,
     Ending::newBusiness,
     1,
     3,
     {500, 30, 0, 0, 0, 0, 15, 455}},
    {"closed for debt",
     [](Watched& x) {
         x.w().state.beginningBalance = -49990;
         ledger::book(x.w(), model::Event::annoyed);
     },
     false,
     Ending::bankrupt,
     1,
     3,
     {-49990, 30, 0, 0, 0, 0, 30, -50050}},
    {"a new location earned",
     [](Watched& x) {
         x.w().state.beginningBalance = 100060;
         ledger::book(x.w(), model::Event::annoyed);
     },
     false,
     Ending::newLocation,
     1,
     3,
     {100060, 30, 0, 0, 0, 0, 30, 100000}},
    {"every car parked and the bus gone",
     [](Watched& x) {
         lot::stopDay(x.w());
         for (int i = 0; i < 64 * 60; ++i) {
             app::step(x.w());
             if (x.w().stage.bus.left > lot::kBusLeaves) break;
             ASSERT_FALSE(x.look()) << "step " << i;
         }
         ASSERT_FALSE(x.w().stage.bus.visible);
     },
     false,
     Ending::allParked,
     1,
     3,
     {500, 30, 0, 0, 0, 0, 15, 455}},
};

TEST(DayWatch, EachEndingGivesOneLineOfThatDay) {
    for (const EndCase& c : kEnds) {
        SCOPED_TRACE(c.name);
        Watched x;
        x.openDay(500, 3);
        ledger::book(x.w(), model::Event::annoyed);
        EXPECT_FALSE(x.look());
        c.end(x);
        const std::optional<DayEntry> e = x.look(c.closing);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->ending, c.ending);
        EXPECT_EQ(e->location, c.location);
        EXPECT_EQ(e->day, c.day);
        EXPECT_EQ(e->figures, c.figures);
        EXPECT_EQ(e->when, x.t->services.clock); // stamped as it is added
        // Once only: leaving the ended day again, or closing the window on it, adds nothing.
        EXPECT_FALSE(x.look());
        if (!x.w().ended) panels::quitAtOnce(x.w());
        EXPECT_FALSE(x.look(true));
    }
}

TEST(DayWatch, WatchesNoDayBeforeTheCarsAreDealtAndTheCoverageBought) {
    Watched x;
    panels::quitAtOnce(x.w()); // at the start-up menu
    EXPECT_FALSE(x.look(true));
    EXPECT_FALSE(x.w().dayWatch.running);

    Watched y;
    panels::startNewBusiness(y.w()); // the coverage form of a new business
    EXPECT_FALSE(y.look());
    EXPECT_FALSE(y.w().dayWatch.running);
    panels::quitAtOnce(y.w());
    EXPECT_FALSE(y.look(true));
}

TEST(DayWatch, TheNextDayIsWatchedAfresh) {
    Watched x;
    x.openDay(500, 3);
    panels::quitForTheDay(x.w());
    ASSERT_TRUE(x.look());
    // The player carries on instead of leaving: the next day is a new line of its own.
    x.w().ended = false;
    x.w().quitRequested = false;
    x.w().messages.clear();
    x.openDay(480, 4);
    panels::startNewBusiness(x.w());
    const auto e = x.look();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->day, 4);
    EXPECT_EQ(e->figures.beginningBalance, 480);
    EXPECT_EQ(e->ending, Ending::newBusiness);
}

} // namespace
