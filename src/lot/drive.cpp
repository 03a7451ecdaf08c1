#include "lot/drive.h"

#include "ledger/ledger.h"
#include "lot/geometry.h"
#include "lot/phase.h"
#include "lot/steering.h"

namespace lot {

namespace {

using model::CarPlace;
using model::Delivery;
using model::Event;
using model::Ground;
using model::Heading;
using model::TimerId;
using model::View;

// The car has reached the top of the road: its owner loses it and the next customer is due.
// Returns false when that was the day's last customer.
bool leaveLot(model::Rules w, int c) {
    model::GameState& s = w.state;
    model::Look& car = w.car(c);
    car.visible = false;
    car.top = kGoneTop;
    car.left = kGoneLeft;
    for (int i = 0; i < kCustomers; ++i)
        if (s.ownedCar[i] == c) w.ownCar(i) = CarPlace::offLot;
    s.roadInUse = false;
    w.heading(c) = Heading::gone;
    s.currentCustomer = static_cast<int16_t>(s.currentCustomer + 1);
    if (s.currentCustomer > kCustomers - 1) {
        s.delivery = Delivery::waiting;
        // The twelfth delivery earns its parking like the others; a car that slips out after
        // the line is done delivers nobody.
        if (s.currentCustomer == kCustomers) ledger::book(w, Event::parking);
        return false;
    }
    s.wrongCar = false;
    s.delivery = Delivery::advanceLine;
    model::setTimer(w, TimerId::streetTraffic, true);
    ledger::book(w, Event::parking);
    return true;
}

// What drawing the car at its next place left to do: the drive goes on to the checks against
// the other cars, the car stopped where it is, or it stays put with only the end-of-tick checks
// to come.
enum class Drawn { goOn, stopped, stays };

// Draws the car at its next place, or where it stands when the next place would reach past the
// field's edge; stops it at the field's edges and at the delivery spot, and sends it off the lot
// at the top of the road.
Drawn drawAtNextPlace(model::Rules w, int c) {
    model::GameState& s = w.state;
    const model::Look& car = w.car(c);

    switch (s.direction) {
    case Heading::left:
        if (s.nextX < 1) {
            // The target lies partly off the field, so its patch would leave the box's first
            // columns as they were (with a posted face's grass): the car is repainted where it
            // stands instead.
            model::emit(w, model::ComposeCar{c, Ground::scene, car.left, car.top, View::left});
            s.stopped = true;
            return Drawn::stopped;
        }
        model::emit(w, model::ComposeCar{c, Ground::scene, s.nextX, s.nextY, View::left});
        return Drawn::goOn;
    case Heading::right:
        if (s.nextX + kSideWidth > model::kFieldW) {
            // As at the left edge: a patch reaching past the field would cover the box only in
            // part and pile up under the next one, so the car is repainted where it stands.
            model::emit(w, model::ComposeCar{c, Ground::scene, car.left, car.top, View::right});
            s.stopped = true;
            return Drawn::stopped;
        }
        model::emit(w, model::ComposeCar{c, Ground::scene, s.nextX, s.nextY, View::right});
        return Drawn::goOn;
    case Heading::up:
        if (car.top <= kPoliceLine && s.wrongCar) return Drawn::stays;
        if (s.delivery == Delivery::depart && car.top >= kShrinkZone) {
            s.departScaleX -= kDepartShrink;
            s.departScaleY -= kDepartShrink;
            if (car.top > kShiftZone) s.departShift = static_cast<int16_t>(s.departShift + 1);
            model::emit(w, model::ComposeDeparture{c, s.nextX, s.nextY, s.departScaleX,
                                                   s.departScaleY, s.departShift});
        } else {
            model::emit(w, model::ComposeCar{c, Ground::backdrop, s.nextX, s.nextY, View::up});
        }
        if (car.top < kTopOfRoad && !leaveLot(w, c)) return Drawn::stays;
        if (s.nextY < kDeliveryStop && s.delivery != Delivery::depart) {
            s.stopped = true;
            return Drawn::stopped;
        }
        return Drawn::goOn;
    case Heading::none:
    case Heading::gone:
        break;
    }
    return Drawn::goOn;
}

// The car, where it stands, runs into another car of the lot on its way sideways.
bool bumpsLotCar(model::Rules w, int c) {
    const model::GameState& s = w.state;
    const model::Look& car = w.car(c);
    // Every car counts as sideways-wide here, also one turned up.
    const int carLeft = car.left, carRight = car.left + kSideWidth, carTop = car.top;
    for (int j = 0; j < kCars; ++j) {
        if (j == c) continue;
        const model::Look& other = w.car(j);
        const int otherLeft = other.left, otherRight = other.left + kSideWidth,
                  otherTop = other.top;
        const bool touch =
            carTop == otherTop && ((otherLeft <= carLeft && carLeft <= otherRight) ||
                                   (otherLeft <= carRight && carRight <= otherRight));
        if (!touch) continue;
        const bool hit =
            (s.direction == Heading::left && otherLeft < carLeft && carLeft <= otherRight) ||
            (s.direction == Heading::right && carRight >= otherLeft && carLeft < otherLeft);
        if (hit) return true;
    }
    return false;
}

// The car takes its next place, unless a street-traffic collision it is no part of holds it.
void moveOrHold(model::Rules w, int c) {
    model::GameState& s = w.state;
    model::Look& car = w.car(c);
    if (!s.trafficCollision || c == s.hitCar1 || c == s.hitCar2) {
        car.left = s.nextX;
        car.top = s.nextY;
        return;
    }
    markCar(w, c);
    if (s.direction == Heading::left)
        model::emit(w, model::ComposeCar{c, Ground::scene, car.left, s.lastY, View::left});
    else if (s.direction == Heading::right)
        model::emit(w, model::ComposeCar{c, Ground::scene, car.left, s.lastY, View::right});
}

// Draws the car at its next place and checks it against the field's edges, the delivery spot
// and the other cars, then moves it there unless a street-traffic collision holds it. False
// means the car has not moved and only the end-of-tick checks remain.
bool moveCar(model::Rules w, int c) {
    switch (drawAtNextPlace(w, c)) {
    case Drawn::stopped:
        return true;
    case Drawn::stays:
        return false;
    case Drawn::goOn:
        break;
    }
    if (bumpsLotCar(w, c)) {
        w.state.lotCollision = true;
        w.state.bumped = true;
        return true;
    }
    moveOrHold(w, c);
    return true;
}

void repaintCollision(model::Rules w, int c) {
    model::GameState& s = w.state;
    if (!s.bumped) return;
    if (s.trafficCollision && !s.lotCollision) s.bumped = false;
    // Drawn where the car stands, whatever the previous tick's target was.
    const model::Look& car = w.car(c);
    const View view = s.direction == Heading::left    ? View::left
                      : s.direction == Heading::right ? View::right
                                                      : View::up;
    model::emit(w, model::ComposeCar{c, Ground::scene, car.left, car.top, view});
}

void applyStop(model::Rules w, int c) {
    model::GameState& s = w.state;
    if (!s.stopped) return;
    s.stopped = false;
    const Heading h = w.heading(c);
    if (model::sideways(h)) {
        markCar(w, c);
    } else if (h == Heading::up) {
        s.deliveryTick = 0;
        s.delivery = Delivery::arrive;
    }
}

} // namespace

void driveStep(model::Rules w) {
    model::GameState& s = w.state;
    const int c = s.selectedCar;
    if (c < 0 || c >= kCars) return;

    // While a car is turned up the road no other car may move sideways.
    const bool gated = s.roadInUse && model::sideways(w.heading(c));
    if (gated) {
        markCar(w, c);
    } else {
        model::unframeCars(w);
        s.lastX = s.nextX;
        s.lastY = s.nextY;
        s.nextX = static_cast<int16_t>(w.car(c).left + s.stepX);
        s.nextY = static_cast<int16_t>(w.car(c).top + s.stepY);
        if (moveCar(w, c)) {
            repaintCollision(w, c);
            applyStop(w, c);
        }
    }

    if (w.car(c).top <= kPoliceLine && s.wrongCar) policeStop(w);
    if (s.currentCustomer > kCustomers - 1) stopDay(w);
}

void releaseArrow(model::Rules w) {
    model::setTimer(w, TimerId::drive, false);
    if (!w.state.bumped) return;
    // Only a collision between two cars of the lot, found by bumpsLotCar above, waits for the
    // release; one with the street traffic was charged when it happened.
    const bool charge = w.state.lotCollision;
    dropHeldCollision(w);
    if (charge) ledger::book(w, Event::bump);
}

void dropHeldCollision(model::Rules w) {
    w.state.bumped = false;
    w.state.lotCollision = false;
}

} // namespace lot
