#include "lot/traffic.h"

#include <cmath>

#include "ledger/ledger.h"
#include "lot/geometry.h"
#include "model/timing.h"

namespace lot {

namespace {

using model::Event;
using model::Heading;
using model::TimerId;
using model::View;

// The traffic car is level with a car whose top is `top`.
bool inCollisionBand(const model::GameState& s, int top) {
    return s.trafficY + kCollisionReach * s.trafficScaleX >= top &&
           s.trafficY <= top + kCollisionBelow;
}

void moveTraffic(model::Rules w) {
    model::GameState& s = w.state;
    const int roadTop = w.car(s.selectedCar).top;
    if (s.roadInUse) {
        // It closes in on the car in the road, and shrinks back towards the horizon when that car
        // is below it.
        s.trafficY = static_cast<int16_t>(roadTop < s.trafficY ? s.trafficY + kTrafficChaseStep
                                                               : s.trafficY - kTrafficChaseStep);
        if (s.trafficY < kTrafficShrinkAbove && roadTop > s.trafficY &&
            s.trafficScaleX > kTrafficMinScale) {
            s.trafficScaleX -= kTrafficShrink;
            s.trafficScaleY -= kTrafficShrink;
        }
        s.trafficX = kTrafficLane;
    } else {
        s.trafficY = static_cast<int16_t>(s.trafficY + kTrafficDownStep);
        if (s.trafficScaleX < 1) {
            s.trafficScaleX += kTrafficGrowth;
            s.trafficScaleY += kTrafficGrowth;
        }
        s.trafficX = static_cast<int16_t>(s.trafficX > kTrafficLane ? s.trafficX - kTrafficDrift
                                                                    : kTrafficLane);
    }

    if (s.trafficY > kTrafficBottom || s.trafficY < kTrafficStartY) {
        // The pass is over: the next car waits at the horizon.
        model::setInterval(w, TimerId::streetTraffic, model::kStreetTrafficPauseMs);
        s.trafficCar = static_cast<int16_t>(std::floor(kCars * model::drawRandom(w)));
        if (s.trafficCar > kCars - 1) s.trafficCar = kCars - 1;
        s.trafficY = kTrafficStartY;
        s.trafficX = kTrafficStartX;
        s.trafficScaleX = kTrafficStartScale;
        s.trafficScaleY = kTrafficStartScale;
    }

    // Grown or shrunk as it comes; met at the car in the road it shows at full size.
    if (!s.roadInUse)
        model::emit(w, model::DrawStreetTraffic{View::down, s.trafficCar, s.trafficX, s.trafficY,
                                                s.trafficScaleX, s.trafficScaleY});
    else if (roadTop > s.trafficY)
        model::emit(w, model::DrawStreetTraffic{View::up, s.trafficCar, s.trafficX, s.trafficY,
                                                s.trafficScaleX, s.trafficScaleY});
    else
        model::emit(
            w, model::DrawStreetTraffic{View::down, s.trafficCar, kTrafficLane, s.trafficY, 1, 1});
}

void hit(model::Rules w, int i) {
    model::GameState& s = w.state;
    s.trafficCollision = true;
    model::setTimer(w, TimerId::streetTraffic, false);
    s.hitCount = static_cast<int16_t>(s.hitCount + 1);
    if (s.hitCount == 1)
        s.hitCar1 = static_cast<int16_t>(i);
    else
        s.hitCar2 = static_cast<int16_t>(i);
    s.bumped = true;
    ledger::book(w, Event::bump);
}

} // namespace

void streetTrafficStep(model::Rules w) {
    model::GameState& s = w.state;
    if (s.selectedCar < 0 || s.selectedCar >= kCars) return;
    model::setInterval(w, TimerId::streetTraffic, model::kStreetTrafficMs);
    if (!s.trafficCollision) moveTraffic(w);

    s.trafficCollision = false;
    s.hitCar1 = -1;
    s.hitCar2 = -1;
    s.hitCount = 0;

    for (int i = 0; i < kCars; ++i) {
        const model::Look& car = w.car(i);
        if (!inRoadBand(car.left)) continue;
        const Heading h = w.heading(i);
        if (model::sideways(h))
            model::emit(w, model::ComposeCar{i, model::Ground::scene, car.left, car.top,
                                             h == Heading::left ? View::left : View::right});
        if (s.trafficY - kPleaseWaitReach * s.trafficScaleX >= car.top &&
            s.trafficY <= car.top + kPleaseWaitBelow && car.left <= kPleaseWaitMax) {
            model::play(w, services::Sound::pleasewait);
            model::setTimer(w, TimerId::drive, false);
        }
        // The traffic car keeps away from a car turned up the road; meeting one at the horizon
        // is no collision, since a turned-up car could never be driven out of the road again.
        if (inCollisionBand(s, car.top) && h != Heading::up) hit(w, i);
    }
}

void watchTrafficResume(model::Rules w) {
    const model::GameState& s = w.state;
    // Once play has stopped for the day, or the day has been left, the traffic stays where it
    // stopped.
    if (s.phase == model::Phase::bus || s.dayEnd != model::DayEnd::none) return;
    if (s.selectedCar < 0 || s.selectedCar >= kCars) return;
    bool blocked = false, clear = false;
    for (int i = 0; i < kCars; ++i) {
        const model::Look& car = w.car(i);
        if (!inCollisionBand(s, car.top)) continue;
        if (inRoadBand(car.left))
            blocked = true;
        else
            clear = true;
    }
    // The hit car still standing in the road keeps the traffic stopped, whatever other car of
    // its row stands outside the road.
    if (blocked)
        model::setTimer(w, TimerId::streetTraffic, false);
    else if (clear && w.heading(s.selectedCar) != Heading::up)
        model::setTimer(w, TimerId::streetTraffic, true);
}

} // namespace lot
