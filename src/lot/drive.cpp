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
using model::Heading;
using model::TimerId;
using render::Layer;
using render::View;

// The car has reached the top of the road: its owner loses it and the next customer is due.
// Returns false when that was the day's last customer.
bool leaveLot(model::World& w, int c) {
    model::GameState& s = w.state;
    render::Box& car = w.car(c);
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

// Draws the car at its next place and checks it against the field's edges, the delivery spot
// and the other cars, then moves it there unless a street-traffic collision holds it. False
// means the car has not moved and only the end-of-tick checks remain.
bool moveCar(model::World& w, int c) {
    model::GameState& s = w.state;
    render::Box& car = w.car(c);

    switch (s.direction) {
    case Heading::left:
        if (s.nextX < 1) {
            // The target lies partly off the field, so its patch would leave the box's first
            // columns as they were (with a posted face's grass): the car is repainted where it
            // stands instead.
            model::emit(w, model::ComposeCar{c, Layer::scene, car.left, car.top, View::left});
            s.stopped = true;
            return true;
        }
        model::emit(w, model::ComposeCar{c, Layer::scene, s.nextX, s.nextY, View::left});
        break;
    case Heading::right:
        if (s.nextX + kSideWidth > render::kFieldW) {
            // As at the left edge: a patch reaching past the field would cover the box only in
            // part and pile up under the next one, so the car is repainted where it stands.
            model::emit(w, model::ComposeCar{c, Layer::scene, car.left, car.top, View::right});
            s.stopped = true;
            return true;
        }
        model::emit(w, model::ComposeCar{c, Layer::scene, s.nextX, s.nextY, View::right});
        break;
    case Heading::up:
        if (car.top <= kPoliceLine && s.wrongCar) return false;
        if (s.delivery == Delivery::depart && car.top >= kShrinkZone) {
            s.departScaleX -= kDepartShrink;
            s.departScaleY -= kDepartShrink;
            if (car.top > kShiftZone) s.departShift = static_cast<int16_t>(s.departShift + 1);
            model::emit(w, model::ComposeDeparture{c, s.nextX, s.nextY, s.departScaleX,
                                                   s.departScaleY, s.departShift});
        } else {
            model::emit(w, model::ComposeCar{c, Layer::backdrop, s.nextX, s.nextY, View::up});
        }
        if (car.top < kTopOfRoad && !leaveLot(w, c)) return false;
        if (s.nextY < kDeliveryStop && s.delivery != Delivery::depart) {
            s.stopped = true;
            return true;
        }
        break;
    case Heading::none:
    case Heading::gone:
        break;
    }

    // Every car counts as sideways-wide here, also one turned up.
    const int L = car.left, R = car.left + kSideWidth, T = car.top;
    for (int j = 0; j < kCars; ++j) {
        if (j == c) continue;
        const render::Box& other = w.car(j);
        const int Lj = other.left, Rj = other.left + kSideWidth, Tj = other.top;
        const bool touch = T == Tj && ((Lj <= L && L <= Rj) || (Lj <= R && R <= Rj));
        if (!touch) continue;
        const bool hit = (s.direction == Heading::left && Lj < L && L <= Rj) ||
                         (s.direction == Heading::right && R >= Lj && L < Lj);
        if (hit) {
            s.lotCollision = true;
            s.bumped = true;
            return true;
        }
    }

    if (!s.trafficCollision || c == s.hitCar1 || c == s.hitCar2) {
        car.left = s.nextX;
        car.top = s.nextY;
    } else {
        // A street-traffic collision holds every car that is not part of it.
        markCar(w, c);
        if (s.direction == Heading::left)
            model::emit(w, model::ComposeCar{c, Layer::scene, car.left, s.lastY, View::left});
        else if (s.direction == Heading::right)
            model::emit(w, model::ComposeCar{c, Layer::scene, car.left, s.lastY, View::right});
    }
    return true;
}

void repaintCollision(model::World& w, int c) {
    model::GameState& s = w.state;
    if (!s.bumped) return;
    if (s.trafficCollision && !s.lotCollision) s.bumped = false;
    // Drawn where the car stands, whatever the previous tick's target was.
    const render::Box& car = w.car(c);
    const View view = s.direction == Heading::left    ? View::left
                      : s.direction == Heading::right ? View::right
                                                      : View::up;
    model::emit(w, model::ComposeCar{c, Layer::scene, car.left, car.top, view});
}

void applyStop(model::World& w, int c) {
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

void driveStep(model::World& w) {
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

} // namespace lot
