#include <gtest/gtest.h>

#include <vector>

#include "timers/pacing.h"
#include "timers/scheduler.h"

namespace {

// The loop's wake-ups, each at a given real time: how many steps each one runs.
struct Wake {
    double nowMs;
    int steps;
};

struct PacingCase {
    const char* what;
    std::vector<Wake> wakes; // from pacing started at 0 ms
};

TEST(Pacing, RunsTheStepsDueAndCatchesUpAFewAfterAStall) {
    const PacingCase cases[] = {
        {"the first step is due at once", {{0, 1}, {0, 0}}},
        {"one step per 15.625 ms, on time", {{0, 1}, {15.625, 1}, {31.25, 1}, {46.875, 1}}},
        {"woken early: nothing yet", {{0, 1}, {10, 0}, {14.5, 0}}},
        {"within a millisecond counts as due", {{0, 1}, {14.625, 1}, {15.625, 0}}},
        {"a short delay is made up in full", {{0, 1}, {62.5, 4}, {78.125, 1}}},
        // At 93.75 ms six steps are due, five late and one on time: all of them run.
        {"the catch-up limit itself", {{0, 1}, {93.75, 6}, {109.375, 1}}},
        // A second asleep: six steps, not 64, and the clock runs on from there.
        {"a stall", {{0, 1}, {1000, 6}, {1000, 0}, {1015.625, 1}, {1031.25, 1}}},
        {"two stalls", {{0, 1}, {500, 6}, {2000, 6}, {2010, 0}}},
        {"real time going back runs nothing", {{0, 1}, {100, 6}, {50, 0}, {110, 0}, {125, 1}}},
    };
    for (const PacingCase& c : cases) {
        timers::Pacing pacing = timers::startPacing(0);
        for (const Wake& w : c.wakes)
            EXPECT_EQ(timers::stepsDue(pacing, w.nowMs), w.steps) << c.what << ", at " << w.nowMs;
    }
}

TEST(Pacing, SleepsUntilTheNextStepRoundedUp) {
    timers::Pacing pacing = timers::startPacing(1000);
    ASSERT_EQ(timers::stepsDue(pacing, 1000), 1); // the next one is due at 1015.625
    EXPECT_EQ(timers::msUntilDue(pacing, 1000), 16);
    EXPECT_EQ(timers::msUntilDue(pacing, 1015), 1);
    EXPECT_EQ(timers::msUntilDue(pacing, 1015.625), 0);
    EXPECT_EQ(timers::msUntilDue(pacing, 1100), 0);
    // A quiet game wakes three steps later than the next one.
    EXPECT_EQ(timers::msUntilDue(pacing, 1000, 3), 63);
}

} // namespace
