/*
 * Pins down when timers fire, in what order, and what a handler may change while a step is
 * running. After a check of the interval conversion, the tests set and enable timers, drive the
 * scheduler with step() and record what reaches the handler. Steps are counted from the
 * scheduler's creation, so the expected numbers are absolute, not relative to the latest change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "timers/scheduler.h"

namespace {

using timers::Scheduler;
using timers::TimerId;

TEST(Scheduler, PeriodIsCeilingOfIntervalOverStep) {
    // A step is 15.625 ms, so 250 ms is exactly 16 steps, while 16 ms is just over one and takes
    // 2. An interval of 0 still gives one step.
    const std::pair<int, int> cases[] = {{1, 1},    {5, 1},    {15, 1},    {16, 2},
                                         {250, 16}, {500, 32}, {1000, 64}, {5000, 320},
                                         {0, 1},    {16, 2},   {31, 2},    {32, 3}};
    for (auto [ms, steps] : cases)
        EXPECT_EQ(timers::periodSteps(ms), steps) << ms;
}

// Which steps, from 1 to n, the timer fires on.
std::vector<int> firings(Scheduler& s, TimerId t, int n) {
    // Advances the scheduler by n steps as a side effect, so a later call carries on from there;
    // firings of other timers are dropped.
    std::vector<int> out;
    for (int k = 0; k < n; ++k)
        s.step([&](TimerId fired) {
            if (fired == t) out.push_back(static_cast<int>(s.now()));
        });
    return out;
}

TEST(Scheduler, EnabledTimerFiresOneFullIntervalAfterStart) {
    Scheduler s;
    s.setInterval(TimerId::poses, 250);
    s.setEnabled(TimerId::poses, true);
    // 250 ms is 16 steps; the next firing, at 48, lies beyond the 40 steps run.
    EXPECT_EQ(firings(s, TimerId::poses, 40), (std::vector<int>{16, 32}));
}

TEST(Scheduler, EnablingRunningTimerKeepsCountButIntervalChangeRestartsIt) {
    Scheduler s;
    s.setInterval(TimerId::phase, 500);
    s.setEnabled(TimerId::phase, true);
    firings(s, TimerId::phase, 20);
    s.setEnabled(TimerId::phase, true); // no effect
    // Steps 21 to 42 run here. Had enabling again restarted the count at step 20, the firing would
    // come at 52 and this list would be empty.
    EXPECT_EQ(firings(s, TimerId::phase, 22), (std::vector<int>{32}));
    s.setInterval(TimerId::phase, 500); // at step 42: next firing 32 steps later, not at 64
    // Setting an interval restarts the count even when the value is unchanged: 42 + 32 = 74.
    EXPECT_EQ(firings(s, TimerId::phase, 40), (std::vector<int>{74}));
}

TEST(Scheduler, DisablingStopsAtOnceAndReenablingRestarts) {
    Scheduler s;
    s.setInterval(TimerId::waitClock, 1000);
    s.setEnabled(TimerId::waitClock, true);
    firings(s, TimerId::waitClock, 50);
    s.setEnabled(TimerId::waitClock, false);
    EXPECT_TRUE(firings(s, TimerId::waitClock, 100).empty());
    s.setEnabled(TimerId::waitClock, true);
    // Enabled again at step 150, the timer needs all 64 steps: 150 + 64 = 214. Had the 50 steps
    // counted before the stop been kept, it would fire at 164.
    EXPECT_EQ(firings(s, TimerId::waitClock, 64), (std::vector<int>{214}));
}

TEST(Scheduler, DueTimersFireInFixedOrderAndRespectChangesMadeInTheSameStep) {
    Scheduler s;
    // An interval of 1 ms gives a period of one step, so every timer is due in every step and only
    // the firing order is left to observe.
    for (int k = 0; k < timers::kTimers; ++k) {
        s.setInterval(static_cast<TimerId>(k), 1);
        s.setEnabled(static_cast<TimerId>(k), true);
    }
    std::vector<std::string> order;
    s.step([&](TimerId t) { order.push_back(timers::kTimerNames[static_cast<int>(t)]); });
    EXPECT_EQ(order, (std::vector<std::string>{"tmrdrive", "tmrtrafk", "tmrresume", "tmrdeliver",
                                               "tmrduration", "tmrposes", "tmrmisc"}));

    // The drive handler switches the delivery timer off and the pose timer off and on again:
    // neither fires in this step; both stay as the handler left them.
    order.clear();
    s.step([&](TimerId t) {
        order.push_back(timers::kTimerNames[static_cast<int>(t)]);
        if (t == TimerId::drive) {
            s.setEnabled(TimerId::delivery, false);
            s.setEnabled(TimerId::poses, false);
            // Switching off and on restarts the count, so the pose timer is next due one step
            // later, although it was due in this one.
            s.setEnabled(TimerId::poses, true);
        }
    });
    EXPECT_EQ(order, (std::vector<std::string>{"tmrdrive", "tmrtrafk", "tmrresume", "tmrduration",
                                               "tmrmisc"}));
    EXPECT_FALSE(s.enabled(TimerId::delivery));
    EXPECT_TRUE(s.enabled(TimerId::poses));
}

TEST(Scheduler, HandlerRetimingItselfTakesTheNewInterval) {
    // The traffic tick sets 1 ms at its start and 5000 ms at the end of a pass.
    Scheduler s;
    s.setInterval(TimerId::streetTraffic, 1);
    s.setEnabled(TimerId::streetTraffic, true);
    std::vector<int> fired;
    for (int k = 0; k < 330; ++k)
        s.step([&](TimerId t) {
            if (t != TimerId::streetTraffic) return;
            fired.push_back(static_cast<int>(s.now()));
            s.setInterval(TimerId::streetTraffic, 1);
            // The last interval set wins: 5000 ms is 320 steps, so the firing after step 2 comes
            // at 322. From there the handler sets 1 ms each time and the timer fires on every
            // step.
            if (s.now() == 2) s.setInterval(TimerId::streetTraffic, 5000);
        });
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 322, 323, 324, 325, 326, 327, 328, 329, 330}));
}

} // namespace

TEST(Scheduler, AHandlerThatEndsTheStepLeavesTheRestOfItForTheNextCall) {
    timers::Scheduler s;
    for (TimerId t : {TimerId::drive, TimerId::waitClock, TimerId::phase}) {
        s.setInterval(t, 1);
        s.setEnabled(t, true);
    }
    std::vector<std::string> order;
    const auto log = [&](TimerId t) { order.push_back(timers::kTimerNames[static_cast<int>(t)]); };
    s.step([&](TimerId t) {
        log(t);
        // Returning false ends the step after this timer; a handler that returns nothing lets the
        // step run to its end.
        return t != TimerId::waitClock; // the wait clock raises a box
    });
    EXPECT_TRUE(s.midStep());
    EXPECT_EQ(s.now(), 1);
    // Going on finishes step 1 with the timer that had not fired, then step 2 runs whole.
    s.step([&](TimerId t) { log(t); });
    EXPECT_FALSE(s.midStep());
    // The call that finishes an interrupted step does not advance the clock, and timers already
    // fired in it are not called again.
    EXPECT_EQ(s.now(), 1);
    s.step([&](TimerId t) { log(t); });
    EXPECT_EQ(s.now(), 2);
    EXPECT_EQ(order, (std::vector<std::string>{"tmrdrive", "tmrduration", "tmrmisc", "tmrdrive",
                                               "tmrduration", "tmrmisc"}));
}
