/*
 * Turns arrow presses on the selected car into a heading, a box size and a step, then starts the
 * drive timer. selectCar comes first: pressArrow ignores a press while selectedCar is out of
 * range, and it checks for departed and police-held cars before either arrow's own rules. A
 * refused press leaves heading and steps as they were.
 */
#include "lot/steering.h"

#include "lot/geometry.h"
#include "lot/phase.h"

namespace lot {

namespace {

using model::Delivery;
using model::Event;
using model::Heading;
using model::Phase;
using model::TimerId;

// The turn-up window of the car's row and facing; a car in no row has none to pass.
bool insideTurnUpWindow(const model::Look& car, Heading h) {
    for (const TurnUpRow& row : kTurnUp) {
        if (car.top != row.top) continue;
        if (h == Heading::left) return car.left >= row.leftMin && car.left <= row.leftMax;
        return car.left >= row.rightMin && car.left <= row.rightMax;
    }
    return true;
}

// The row's above and below are limits on left, both exclusive: a car exactly at either one does
// not block.
bool reachesIntoRoad(const model::Look& car) {
    for (const BlockRow& row : kBlocking)
        if (car.top == row.top) return car.left > row.above && car.left < row.below;
    return false;
}

void pressSideways(model::Rules w, int c, int button) {
    if (button != kLeftButton && button != kRightButton) return; // the middle one steers nothing
    if (w.heading(c) == Heading::up) {
        markCar(w, c);
        return;
    }
    const bool left = button == kLeftButton;
    w.state.direction = left ? Heading::left : Heading::right;
    w.heading(c) = w.state.direction;
    model::resizeCar(w, c, kSideWidth, kCarHeight);
    // The steps are shared by all cars, so stepY is cleared too; an earlier upward drive may have
    // left -kUpStep in it.
    w.state.stepX = static_cast<int16_t>(left ? -kSideStep : kSideStep);
    w.state.stepY = 0;
    model::setTimer(w, TimerId::drive, true);
}

void pressUp(model::Rules w, int c) {
    model::Look& car = w.car(c);
    if (w.state.trafficCollision) {
        model::beep(w);
        return;
    }
    if (model::sideways(w.heading(c)) && !insideTurnUpWindow(car, w.heading(c))) {
        markCar(w, c);
        return;
    }
    // The first car in the way is framed, not the one being steered. This runs before any state
    // changes, so a refusal leaves the road unclaimed.
    for (int j = 0; j < kCars; ++j) {
        if (j != c && reachesIntoRoad(w.car(j))) {
            markCar(w, j);
            return;
        }
    }
    // moveTraffic reads this flag and closes in on the selected car instead of passing down the
    // street.
    w.state.roadInUse = true;
    car.left = kRoadLeft;
    w.state.direction = Heading::up;
    w.heading(c) = Heading::up;
    model::resizeCar(w, c, kUpWidth, kCarHeight);
    // While the customer is aboard the drive step draws the car shrinking; a full-size
    // picture here would flash between two of its ticks.
    if (w.state.delivery != Delivery::depart)
        model::emit(
            w, model::ComposeCar{c, model::Ground::backdrop, kRoadLeft, car.top, model::View::up});
    w.state.stepX = 0;
    w.state.stepY = -kUpStep;
    model::setTimer(w, TimerId::drive, true);
}

} // namespace

void markCar(model::Rules w, int car) {
    model::frameCar(w, car);
    model::beep(w);
}

void selectCar(model::Rules w, int car) {
    if (car < 0 || car >= kCars) return;
    model::unframeCars(w);
    // A click on a car takes the faces off at the phase timer's next tick.
    if (w.state.phase == Phase::showFaces) {
        w.state.phase = Phase::eraseFaces;
        w.state.phaseTick = kFacesClickedTick;
    }
    // Clicking the same car twice makes both fields equal, so lastEvent survives; going from car 2
    // to car 5 resets it.
    w.state.previousCar = w.state.selectedCar;
    w.state.selectedCar = static_cast<int16_t>(car);
    w.state.lastX = static_cast<int16_t>(w.car(car).left);
    w.state.lastY = static_cast<int16_t>(w.car(car).top);
    if (w.state.previousCar != w.state.selectedCar) w.state.lastEvent = Event::noAdjustment;
}

void pressArrow(model::Rules w, Arrow arrow, int button) {
    const int c = w.state.selectedCar;
    if (c < 0 || c >= kCars) return;
    if (w.heading(c) == Heading::gone) {
        model::beep(w);
        return;
    }
    // The hold ends when phaseStep counts phaseTick up to kPoliceLeaves and clears wrongCar; a car
    // with a top greater than kPoliceLine can still be steered.
    if (w.car(c).top <= kPoliceLine && w.state.wrongCar) {
        markCar(w, c);
        return;
    }
    switch (arrow) {
    case Arrow::sideways:
        pressSideways(w, c, button);
        return;
    case Arrow::up:
        pressUp(w, c);
        return;
    }
}

} // namespace lot
