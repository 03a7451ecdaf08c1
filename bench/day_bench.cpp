// A whole business day played headless: faces, twelve deliveries, street traffic, the bus and
// the history file, reported as steps of the virtual clock per second of real time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "app/dispatch.h"
#include "app/startup.h"
#include "app/world.h"
#include "lot/geometry.h"
#include "model/timing.h"
#include "services/recording.h"
#include "sprites.h"

namespace {

using app::Hit;
using app::Target;
using model::ControlId;
using timers::TimerId;

// The draws that deal the day of the scenario "lot_day" (cars, then owners), followed by the
// street-traffic pictures from a fixed seed, so that every day played is the same.
std::vector<double> dayDraws() {
    std::vector<double> d{0.6771, 0.7849, 0.5205, 0.5115, 0.3935, 0.9968, 0.2894, 0.1483,
                          0.2611, 0.2604, 0.3274, 0.2679, 0.1076, 0.3255, 0.3111, 0.5692,
                          0.2016, 0.0708, 0.2026, 0.5424, 0.3886, 0.7335, 0.8031, 0.4144};
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < 4000; ++i)
        d.push_back(u(rng));
    return d;
}

constexpr int kStopTop[] = {240, 242, 241, 240}; // by bay row 285, 335, 385, 435

// A player that delivers every customer's own car, timing its drives into the road so that
// the street traffic neither hits the car nor stops it on the way.
struct Player {
    model::World& w;
    bool trafficEveryStep; // never let the traffic wait at the horizon
    int64_t steps = 0;
    int64_t trafficTicks = 0; // steps in which the street-traffic tick ran
    Hit held{};
    int heldButton = 0;

    void step() {
        const timers::Timer& traffic = w.timers.timer(TimerId::streetTraffic);
        const bool due = traffic.enabled && traffic.nextFire <= w.timers.now() + 1;
        app::step(w);
        ++steps;
        if (due) ++trafficTicks;
        if (trafficEveryStep && model::timerOn(w, TimerId::streetTraffic) &&
            w.timers.interval(TimerId::streetTraffic) == model::kStreetTrafficPauseMs)
            model::setInterval(w, TimerId::streetTraffic, model::kStreetTrafficMs);
    }

    void press(int arrow, int button) {
        held = {Target::control,
                static_cast<int>(arrow == 0 ? ControlId::sidewaysArrow : ControlId::upArrow)};
        heldButton = button;
        app::onMouseDown(w, held, button);
    }
    void release() { app::onMouseUp(w, held, heldButton); }

    // Where the traffic car will be at each of the next n steps while no car is in the road.
    std::vector<int> predictTraffic(int n) const {
        std::vector<int> ys;
        const timers::Timer& t = w.timers.timer(TimerId::streetTraffic);
        int y = w.state.trafficY;
        int64_t next = t.nextFire;
        for (int64_t s = w.timers.now() + 1; static_cast<int>(ys.size()) < n; ++s) {
            if (t.enabled && s >= next) {
                y += 3;
                next = s + 1;
                if (y > lot::kTrafficBottom) {
                    y = lot::kTrafficStartY;
                    next =
                        s +
                        (trafficEveryStep ? 1 : timers::periodSteps(model::kStreetTrafficPauseMs));
                }
            }
            ys.push_back(y);
        }
        return ys;
    }

    // Holds the arrow until `done`; the please-wait stop ends a press, so press again.
    template <typename Done> bool hold(int arrow, int button, Done done, int maxSteps) {
        press(arrow, button);
        bool ok = false;
        for (int k = 0; k < maxSteps; ++k) {
            if (!model::timerOn(w, TimerId::drive)) {
                release();
                press(arrow, button);
            }
            step();
            if (done()) {
                ok = true;
                break;
            }
        }
        release();
        return ok;
    }

    bool deliver(int c) {
        app::onClick(w, {Target::car, c});
        const model::Look& car = w.car(c);
        int row = -1;
        for (int r = 0; r < 4; ++r)
            if (lot::kTurnUp[r].top == car.top) row = r;
        if (row < 0) return false;
        const lot::TurnUpRow& win = lot::kTurnUp[row];
        const bool right = car.left < lot::kRoadLeft;
        const int dir = right ? 5 : -5;
        int ticks = 0;
        while (right ? car.left + dir * ticks < win.rightMin : car.left + dir * ticks > win.leftMax)
            ++ticks;
        int enter = ticks + 1;
        for (int i = ticks; i >= 1; --i)
            if (lot::inRoadBand(car.left + dir * i)) enter = i;

        // Wait until the road stays clear of the traffic car from the drive into the road band
        // until the turn-up.
        const int top = car.top;
        int delay = 0;
        for (;; ++delay) {
            if (delay > 2000) return false;
            const std::vector<int> ys = predictTraffic(delay + ticks + 1);
            bool clear = true;
            for (int i = enter; i <= ticks + 1; ++i) {
                const int y = ys[delay + i - 1];
                if (y >= top - 6 && y <= top + 41) clear = false;
            }
            if (clear) break;
        }
        for (int k = 0; k < delay; ++k)
            step();

        const int target = car.left + dir * ticks;
        if (ticks > 0 && !hold(
                             0, right ? 2 : 1, [&] { return car.left == target; }, ticks + 50))
            return false;
        if (!hold(
                1, 1, [&] { return w.state.delivery == model::Delivery::arrive; }, 200))
            return false;
        if (car.top != kStopTop[row]) return false;
        for (int k = 0; k < 10 && w.state.delivery != model::Delivery::depart; ++k)
            step();
        if (w.state.delivery != model::Delivery::depart) return false;
        return hold(
            1, 1, [&] { return w.heading(c) == model::Heading::gone; }, 400);
    }

    bool playDay() {
        app::onClick(w, {Target::control, static_cast<int>(ControlId::noticeOk)});
        app::onClick(w, {Target::control, static_cast<int>(ControlId::newDay)});
        w.messages.clear(); // OK on "history file not found"
        w.control(ControlId::coverageEntry).text = "30";
        app::onClick(w, {Target::control, static_cast<int>(ControlId::coverageOk)});
        if (w.state.phase != model::Phase::showFaces) return false;
        while (w.state.currentCustomer <= 11)
            if (!deliver(w.state.ownedCar[w.state.currentCustomer])) return false;
        for (int k = 0; k < 2000 && model::timerOn(w, TimerId::phase); ++k)
            step();
        return w.panel(model::Panel::dayMenu).visible && w.state.parkingIncome == 240;
    }
};

void playDays(benchmark::State& state, bool trafficEveryStep) {
    const std::vector<double> draws = dayDraws();
    const std::string history =
        (std::filesystem::temp_directory_path() / "tovrin_day_bench_bal.tvn").string();
    int64_t steps = 0, trafficTicks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(history);
        services::RecordingServices svc;
        svc.history = history;
        svc.queued.assign(draws.begin(), draws.end());
        auto w = std::make_unique<model::World>(benchSprites(), svc);
        app::startUp(*w);
        Player p{*w, trafficEveryStep};
        state.ResumeTiming();

        const bool ok = p.playDay();

        state.PauseTiming();
        if (!ok) {
            state.SkipWithError("the day did not play through");
            break;
        }
        steps += p.steps;
        trafficTicks += p.trafficTicks;
        state.ResumeTiming();
    }
    std::filesystem::remove(history);
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    state.counters["traffic/step"] = benchmark::Counter(
        steps ? static_cast<double>(trafficTicks) / static_cast<double>(steps) : 0);
    state.counters["steps/s"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

// The traffic car moves on every step: a new pass starts as soon as one ends. A car driving
// up from the row at 335 then always meets it at the horizon and is bumped there.
void BM_DayTrafficEveryStep(benchmark::State& state) {
    playDays(state, true);
}
// Real time, since the day ends by writing the history file to disk.
BENCHMARK(BM_DayTrafficEveryStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The day as the game plays it, with the five-second pause between traffic passes.
void BM_DayAsPlayed(benchmark::State& state) {
    playDays(state, false);
}
BENCHMARK(BM_DayAsPlayed)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
