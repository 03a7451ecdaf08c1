#pragma once
// The clock against real time: a platform's loop asks, whenever it wakes, how many steps of the
// clock are due, and how long it may sleep before the next one. No clock of its own is read
// here: the loop passes the real time in, so the rule can be tested with given times.

namespace timers {

// After a stall (a busy machine, a dragged window) the clock catches up this many steps late at
// most, and then runs on from there: the game slows rather than racing through what it missed.
inline constexpr int kMaxStepsLate = 5;
// A step due within this many milliseconds counts as due: a timed wait may end that much early.
inline constexpr double kEarlyMs = 1;

struct Pacing {
    double dueMs = 0; // the real time at which the next step is due
};

// Pacing whose first step is due at `nowMs`.
Pacing startPacing(double nowMs);

// The steps to run at real time `nowMs` (milliseconds, from any fixed origin): every step due
// by then, at most kMaxStepsLate + 1 after a stall. The steps counted are taken as run.
int stepsDue(Pacing& pacing, double nowMs);

// Milliseconds from `nowMs` until `stepsAhead` steps after the next one are due, rounded up so a
// loop that sleeps that long never spins; 0 when that time has come.
int msUntilDue(const Pacing& pacing, double nowMs, int stepsAhead = 0);

} // namespace timers
