/*
 * Counts due clock steps from one stored due time, which moves on in whole steps.
 */
#include "timers/pacing.h"

#include <cmath>

#include "timers/scheduler.h"

namespace timers {

Pacing startPacing(double nowMs) {
    return {nowMs};
}

int stepsDue(Pacing& pacing, double nowMs) {
    // A step due at 0 and asked for at 200 moves to 121.875, and six steps are counted.
    if (nowMs - pacing.dueMs > kMaxStepsLate * kStepMs)
        pacing.dueMs = nowMs - kMaxStepsLate * kStepMs;
    int steps = 0;
    for (; pacing.dueMs <= nowMs + kEarlyMs; pacing.dueMs += kStepMs)
        ++steps;
    return steps;
}

int msUntilDue(const Pacing& pacing, double nowMs, int stepsAhead) {
    const double left = pacing.dueMs + stepsAhead * kStepMs - nowMs;
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
}

} // namespace timers
