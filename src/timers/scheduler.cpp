/*
 * Turns millisecond intervals into whole steps of the 64-a-second clock and keeps each timer's
 * next firing as an absolute step number, so restarting or resuming a timer is plain arithmetic on
 * `now_`.
 */
#include "timers/scheduler.h"

namespace timers {

int periodSteps(int ms) {
    // ceil(ms / 15.625) = ceil(ms * 64 / 1000), in integers.
    const int64_t steps = (static_cast<int64_t>(ms) * 64 + 999) / 1000;
    // 100 ms gives (6400 + 999) / 1000 = 7 steps; 0 ms gives 0, raised to 1 so the next firing
    // lies in a later step.
    return steps < 1 ? 1 : static_cast<int>(steps);
}

void Scheduler::setEnabled(TimerId id, bool on) {
    Timer& t = timers_[static_cast<int>(id)];
    if (on && !t.enabled) t.nextFire = now_ + periodSteps(t.interval);
    t.enabled = on;
}

void Scheduler::setInterval(TimerId id, int ms) {
    Timer& t = timers_[static_cast<int>(id)];
    t.interval = ms;
    if (t.enabled) t.nextFire = now_ + periodSteps(ms);
}

void Scheduler::resume(const Scheduler& earlier) {
    const int64_t passed = now_ - earlier.now_;
    timers_ = earlier.timers_;
    for (Timer& t : timers_)
        t.nextFire += passed;
}

} // namespace timers
