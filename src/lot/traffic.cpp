#include "lot/traffic.h"

#include <cmath>

#include "ledger/ledger.h"
#include "lot/geometry.h"

namespace lot {

namespace {

using app::Integer;
using app::TimerId;
using render::View;

int scaled(double factor, int size) {
    return static_cast<int>(std::nearbyint(factor * size));
}

// The traffic car is level with a car whose top is `top`.
bool inCollisionBand(const app::GameState& s, int top) {
    return s.trafy + 5 * s.trafscalex >= top && s.trafy <= top + 5;
}

void moveTraffic(app::World& w) {
    app::GameState& s = w.s;
    const int roadtop = w.car(s.curcar).top;
    if (s.laneinuse) {
        s.trafy = static_cast<Integer>(roadtop < s.trafy ? s.trafy + 5 : s.trafy - 5);
        if (s.trafy < 285 && roadtop > s.trafy && s.trafscalex > 0.05) {
            s.trafscalex -= 0.04;
            s.trafscaley -= 0.04;
        }
        s.trafx = kTrafLane;
    } else {
        s.trafy = static_cast<Integer>(s.trafy + 3);
        if (s.trafscalex < 1) {
            s.trafscalex += 0.06;
            s.trafscaley += 0.06;
        }
        s.trafx = static_cast<Integer>(s.trafx > kTrafLane ? s.trafx - 6 : kTrafLane);
    }

    if (s.trafy > kTrafBottom || s.trafy < kTrafStartY) {
        app::setInterval(w, TimerId::tmrtrafk, kTrafPauseMs);
        s.trafpic = static_cast<Integer>(std::floor(12 * app::draw01(w)));
        if (s.trafpic > 11) s.trafpic = 11;
        s.trafy = kTrafStartY;
        s.trafx = kTrafStartX;
        s.trafscalex = kTrafStartScale;
        s.trafscaley = kTrafStartScale;
    }

    const render::Rect grown{s.trafx, s.trafy, scaled(s.trafscalex, 63), scaled(s.trafscaley, 40)};
    if (!s.laneinuse)
        render::drawtraffic(w.field, w.sprites, View::down, s.trafpic, grown);
    else if (roadtop > s.trafy)
        render::drawtraffic(w.field, w.sprites, View::up, s.trafpic, grown);
    else
        render::drawtraffic(w.field, w.sprites, View::down, s.trafpic,
                            {kTrafLane, s.trafy, 63, 40});
}

void hit(app::World& w, int i) {
    app::GameState& s = w.s;
    s.trafbump = true;
    app::setTimer(w, TimerId::tmrtrafk, false);
    s.bumpcount = static_cast<Integer>(s.bumpcount + 1);
    if (s.bumpcount == 1)
        s.bumpcar1 = static_cast<Integer>(i);
    else
        s.bumpcar2 = static_cast<Integer>(i);
    s.bumped = true;
    s.eventname = "bump";
    ledger::applyevent(w);
}

} // namespace

void tmrtrafk_Timer(app::World& w) {
    app::GameState& s = w.s;
    if (s.curcar < 0 || s.curcar >= render::kCars) return;
    app::setInterval(w, TimerId::tmrtrafk, kTrafTickMs);
    if (!s.trafbump) moveTraffic(w);

    s.trafbump = false;
    s.bumpcar1 = -1;
    s.bumpcar2 = -1;
    s.bumpcount = 0;

    for (int i = 0; i < render::kCars; ++i) {
        const render::Box& car = w.car(i);
        if (!inRoadBand(car.left)) continue;
        if (car.tag == "leftt" || car.tag == "right")
            render::composecar(w.field, w.sprites, i, render::Layer::scene, car.left, car.top,
                               car.tag == "leftt" ? View::left : View::right);
        if (s.trafy - 20 * s.trafscalex >= car.top && s.trafy <= car.top + 40 &&
            car.left <= kPleaseWaitMax) {
            app::play(w, platform::Sound::pleasewait);
            app::setTimer(w, TimerId::tmrdrive, false);
        }
        if (inCollisionBand(s, car.top)) hit(w, i);
    }
}

void tmrresume_Timer(app::World& w) {
    const app::GameState& s = w.s;
    // Once play has stopped for the day the traffic stays where it stopped.
    if (s.phase == "bus") return;
    if (s.curcar < 0 || s.curcar >= render::kCars) return;
    bool blocked = false, clear = false;
    for (int i = 0; i < render::kCars; ++i) {
        const render::Box& car = w.car(i);
        if (!inCollisionBand(s, car.top)) continue;
        if (inRoadBand(car.left))
            blocked = true;
        else
            clear = true;
    }
    // The hit car still standing in the road keeps the traffic stopped, whatever other car of
    // its row stands outside the road.
    if (blocked)
        app::setTimer(w, TimerId::tmrtrafk, false);
    else if (clear && w.car(s.curcar).tag != "up")
        app::setTimer(w, TimerId::tmrtrafk, true);
}

} // namespace lot
