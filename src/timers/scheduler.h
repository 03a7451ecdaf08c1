#pragma once
// The virtual clock: 64 steps a second, and the game's seven timers on it.

#include <array>
#include <cstdint>
#include <type_traits>

namespace timers {

// The game's timers, in the order they fire within one step.
enum class TimerId {
    drive,         // moves the selected car while an arrow is held
    streetTraffic, // moves the street traffic
    trafficResume, // restarts the street traffic once the road is clear
    delivery,      // the customer at the delivery spot
    waitClock,     // how long the front customer has waited
    poses,         // the customers' pose flips
    phase,         // faces, the policeman and the end-of-day bus
};
inline constexpr int kTimers = 7;
// The names scripts know the timers by.
inline constexpr const char* kTimerNames[kTimers] = {
    "tmrdrive", "tmrtrafk", "tmrresume", "tmrdeliver", "tmrduration", "tmrposes", "tmrmisc"};

inline constexpr double kStepMs = 15.625;

// Steps between firings of a timer of `ms` milliseconds: at least one.
int periodSteps(int ms);

struct Timer {
    bool enabled = false;
    int interval = 0;     // milliseconds, as the game sets it
    int64_t nextFire = 0; // the step at which it fires next while enabled
    friend bool operator==(const Timer&, const Timer&) = default;
};

class Scheduler {
  public:
    const Timer& timer(TimerId t) const { return timers_[static_cast<int>(t)]; }
    bool enabled(TimerId t) const { return timer(t).enabled; }
    int interval(TimerId t) const { return timer(t).interval; }
    int64_t now() const { return now_; }

    // Enabling a stopped timer restarts its count; enabling a running one changes nothing.
    void setEnabled(TimerId t, bool on);
    // Setting the interval restarts the count of a running timer.
    void setInterval(TimerId t, int ms);
    // Takes back the timers as `earlier` held them, each as many steps from firing as it was
    // then: for them the steps between did not pass. The clock goes on from now.
    void resume(const Scheduler& earlier);

    // Runs one step: every due timer fires, in the fixed order of TimerId. A timer switched
    // off, or switched on, by an earlier handler of the same step does not fire in it. A handler
    // that returns false ends the step there: the timers still due in it fire at the next call,
    // which goes on with the same step instead of starting a new one.
    template <typename Fire> void step(Fire&& fire) {
        if (!midStep_) ++now_;
        midStep_ = false;
        for (int k = 0; k < kTimers; ++k) {
            Timer& t = timers_[k];
            if (!t.enabled || t.nextFire > now_) continue;
            t.nextFire = now_ + periodSteps(t.interval);
            if (!fired(fire, static_cast<TimerId>(k))) {
                // A timer that has fired is due again only in a later step, so going on with
                // this one fires just the timers that have not.
                midStep_ = true;
                return;
            }
        }
    }
    // Whether the last step was ended early by a handler and waits to go on.
    bool midStep() const { return midStep_; }

    friend bool operator==(const Scheduler&, const Scheduler&) = default;

  private:
    // A handler returning nothing always lets the step go on.
    template <typename Fire> static bool fired(Fire& fire, TimerId t) {
        if constexpr (std::is_void_v<std::invoke_result_t<Fire&, TimerId>>) {
            fire(t);
            return true;
        } else {
            return fire(t);
        }
    }

    std::array<Timer, kTimers> timers_{};
    int64_t now_ = 0;
    bool midStep_ = false;
};

} // namespace timers
