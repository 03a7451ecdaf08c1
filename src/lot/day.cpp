#include "lot/day.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ledger/ledger.h"
#include "lot/drive.h"
#include "lot/geometry.h"
#include "model/timing.h"

namespace lot {

namespace {

using model::CarPlace;
using model::ControlId;
using model::Delivery;
using model::Event;
using model::Ground;
using model::Heading;
using model::Phase;
using model::TimerId;
using model::View;

// Parks car i facing right wherever its box stands now, as its committed picture.
void parkCar(model::Rules w, int i) {
    model::Look& car = w.car(i);
    model::emit(w, model::ComposeCar{i, Ground::backdrop, car.left, car.top, View::right});
    model::emit(w, model::CommitCar{i});
}

void setArrows(model::Rules w, bool enabled) {
    w.control(ControlId::sidewaysArrow).enabled = enabled;
    w.control(ControlId::upArrow).enabled = enabled;
}

// The day's totals start at nothing but the premium, and the ledger shows them.
void openLedger(model::Rules w) {
    model::GameState& s = w.state;
    model::setText(w, ControlId::coverageEntry, "0");

    s.parkingIncome = 0;
    s.collisionCost = 0;
    s.ticketCost = 0;
    s.busFareCost = 0;
    s.complaintCost = 0;
    ledger::book(w, Event::premium);
    s.dayOpen = true;
    s.dayEnd = model::DayEnd::none;
    ledger::showLedger(w);
}

// Every count of the day's play back to its start: the first car selected, the road free, the
// traffic and the bus waiting out of sight, nobody delivered.
void resetPlay(model::Rules w) {
    model::GameState& s = w.state;
    s.selectedCar = 0;
    s.previousCar = 0;
    s.roadInUse = false;
    s.trafficY = kTrafficRestY;
    s.trafficX = kTrafficRestX;
    s.trafficCar = 0;
    s.trafficScaleX = kTrafficRestScale;
    s.trafficScaleY = kTrafficRestScale;
    s.departScaleX = 1;
    s.departScaleY = 1;
    s.deliveryTick = 0;
    s.phaseTick = 0;
    s.poseCount = 0;
    s.currentCustomer = 0;
    s.poseSheet = 1;
    s.phase = Phase::waiting;
    w.stage.bus.left = model::kBusStartLeft;
    w.stage.bus.visible = false;
    s.departShift = 0;
    s.wrongCar = false;
    w.stage.policeman.visible = false;
    s.customerAboard = false;
    s.delivery = Delivery::waiting;
    s.trafficCollision = false;
    s.lastEvent = Event::noAdjustment;
    s.direction = Heading::right;
    s.stopped = false;
    dropHeldCollision(w);
}

// Every timer of the day's play off, the wait clock at 00:00.
void stopClocks(model::Rules w) {
    model::setTimer(w, TimerId::waitClock, false);
    model::setInterval(w, TimerId::phase, model::kPhaseMs);
    model::setTimer(w, TimerId::phase, false);
    model::setTimer(w, TimerId::streetTraffic, false);
    model::setTimer(w, TimerId::delivery, false);
    model::setTimer(w, TimerId::poses, false);

    w.state.waitSeconds = 0;
    w.state.waitMinutes = 0;
    model::setText(w, ControlId::waitClock, "00:00");
}

// The cars back in their bays facing right and the customers in line, each owning the car of
// the same number, none of them to be clicked yet.
void lineUp(model::Rules w) {
    model::GameState& s = w.state;
    // Each car is parked where the last day left it; dealing parks it again in its new bay.
    for (int i = 0; i < kCars; ++i) {
        model::Look& car = w.car(i);
        model::resizeCar(w, i, kSideWidth, kCarHeight);
        w.heading(i) = Heading::right;
        parkCar(w, i);
        car.visible = true;
        model::emit(w, model::ClearCustomer{i});
        car.enabled = false;
        w.customer(i).enabled = false;
    }
    for (int i = 0; i < kCars; ++i) {
        w.car(i).left = model::kCarBays[i].left;
        w.car(i).top = model::kCarBays[i].top;
    }
    for (int i = 0; i < kCars; ++i)
        w.customer(i).left = model::kCustomerLefts[i];
    for (int i = 0; i < kCars; ++i) {
        model::Look& cust = w.customer(i);
        cust.top = model::kCustomerTop;
        cust.visible = true;
        w.ownCar(i) = CarPlace::onLot;
        s.ownedCar[i] = static_cast<int16_t>(i);
    }
    s.poseSheet = 1;
    model::emit(w, model::DrawCustomers{s.poseSheet});
}

} // namespace

void startDay(model::Rules w) {
    openLedger(w);
    resetPlay(w);
    model::showPanel(w, model::Panel::rules, false);
    model::emit(w, model::ResetScene{});
    stopClocks(w);
    setArrows(w, false);
    lineUp(w);
    dealCars(w);
}

void dealCars(model::Rules w) {
    model::GameState& s = w.state;

    // Swapping two cars at a time keeps exactly one car in every bay; a car's partner is drawn
    // over all twelve, itself included.
    for (int i = 0; i < kCars; ++i) {
        const int j = model::drawCarIndex(w);
        // Box places are whole pixels, so nothing is lost in remembering them.
        const int left = w.car(i).left;
        const int top = w.car(i).top;
        w.car(i).left = w.car(j).left;
        w.car(i).top = w.car(j).top;
        parkCar(w, i);
        w.heading(i) = Heading::right;
        w.car(j).left = left;
        w.car(j).top = top;
        parkCar(w, j);
        w.heading(j) = Heading::right;
    }
    for (int i = 0; i < kCars; ++i) {
        const int j = model::drawCarIndex(w);
        std::swap(s.ownedCar[i], s.ownedCar[j]);
    }

    setArrows(w, true);
    for (int i = 0; i < kCars; ++i) {
        w.car(i).enabled = true;
        w.customer(i).enabled = true;
    }

    // The first customer's wait is never timed: the wait clock starts at the first line advance.
    model::setTimer(w, TimerId::phase, true);
    model::setTimer(w, TimerId::streetTraffic, true);
    model::setTimer(w, TimerId::delivery, true);

    for (int i = 0; i < kCars; ++i)
        model::emit(w, model::PostFace{i, s.ownedCar[i]});
    s.phase = Phase::showFaces;
    s.phaseTick = 0;
    s.dealt = true;
}

} // namespace lot
