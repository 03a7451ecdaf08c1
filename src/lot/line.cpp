#include "lot/line.h"

#include <string>

#include "ledger/ledger.h"
#include "lot/geometry.h"
#include "lot/phase.h"

namespace lot {

namespace {

using model::CarPlace;
using model::Delivery;
using model::Event;
using model::TimerId;

// The delivery tick counts from 0 to 100 and round again; the customer gets into the car at
// the third tick after it arrives.
constexpr int kDeliveryTickWrap = 100;
constexpr int kBoardingTicks = 2;
// A wait longer than this many seconds books a complaint; the clock goes back to 0:00 after
// two minutes.
constexpr int kPatienceSeconds = 15;
constexpr int kClockMinutes = 2;

void redrawLine(model::Rules w) {
    w.state.poseSheet = 1;
    model::emit(w, model::DrawCustomers{w.state.poseSheet});
}

// Everybody still in line moves one place towards the front; the ring wraps from the right edge
// of the field to the left edge, and whoever stands at the delivery spot stays there.
void advanceOnePlace(model::Rules w) {
    for (int i = 1; i < kCustomers; ++i) {
        int& x = w.customer(i).left;
        if (x < kLineRoad) {
            if (x != kDeliverySpot) x += kPlaceStepLeftOfRoad;
        } else {
            x = x == kLineRightEdge ? kLineLeftEdge : x + kPlaceStepRightOfRoad;
        }
    }
}

void pickUp(model::Rules w) {
    model::GameState& s = w.state;
    w.customer(s.currentCustomer).visible = false;
    model::emit(w, model::SeatCustomer{s.currentCustomer, s.selectedCar});
    s.customerAboard = true;
    s.departScaleX = 1;
    s.departScaleY = 1;
    s.departShift = 0;
    s.delivery = Delivery::depart;
}

void advanceLine(model::Rules w) {
    model::GameState& s = w.state;
    for (;;) {
        advanceOnePlace(w);
        redrawLine(w);
        if (w.ownCar(s.currentCustomer) != CarPlace::offLot) break;
        // The owner of a car somebody else drove off goes to the end of the line and rides the bus.
        w.customer(s.currentCustomer).left = kLineEnd;
        s.currentCustomer = static_cast<int16_t>(s.currentCustomer + 1);
        ledger::book(w, Event::busFare);
        if (s.currentCustomer > kCustomers - 1) {
            redrawLine(w);
            stopDay(w);
            break;
        }
    }
    s.customerAboard = false;
    s.waitSeconds = 0;
    s.waitMinutes = 0;
    model::setTimer(w, TimerId::waitClock, true);
    s.delivery = Delivery::waiting;
}

} // namespace

void deliveryStep(model::Rules w) {
    model::GameState& s = w.state;
    s.deliveryTick = static_cast<int16_t>(s.deliveryTick + 1);
    if (s.deliveryTick > kDeliveryTickWrap) s.deliveryTick = 0;
    // Past the last customer there is nobody left to serve.
    if (s.currentCustomer < 0 || s.currentCustomer > kCustomers - 1) return;

    switch (s.delivery) {
    case Delivery::arrive:
        if (s.selectedCar != s.ownedCar[s.currentCustomer]) s.wrongCar = true;
        if (s.deliveryTick <= kBoardingTicks) return;
        pickUp(w);
        return;
    case Delivery::advanceLine:
        advanceLine(w);
        return;
    case Delivery::none:
    case Delivery::waiting:
    case Delivery::depart:
        return;
    }
}

void waitClockStep(model::Rules w) {
    model::GameState& s = w.state;
    s.waitSeconds = static_cast<int16_t>(s.waitSeconds + 1);
    if (s.waitSeconds == kPatienceSeconds && s.waitMinutes == 0 && !s.customerAboard)
        ledger::book(w, Event::tooLong);
    if (s.waitSeconds == 60) {
        s.waitSeconds = 0;
        s.waitMinutes = static_cast<int16_t>(s.waitMinutes + 1);
        if (s.waitMinutes == kClockMinutes) {
            s.waitSeconds = 0;
            s.waitMinutes = 0;
        }
    }
    model::setText(w, model::ControlId::waitClock,
                   std::to_string(s.waitMinutes) + (s.waitSeconds > 9 ? ":" : ":0") +
                       std::to_string(s.waitSeconds));
}

void flipPoses(model::Rules w) {
    model::GameState& s = w.state;
    s.poseCount = static_cast<int16_t>(s.poseCount + 1);
    if (s.poseCount > s.poseFlips) {
        s.poseCount = 0;
        model::setTimer(w, TimerId::poses, false);
    }
    if (s.delivery == Delivery::advanceLine) return;
    s.poseSheet = s.poseCount % 2 == 1 ? 2 : 1;
    model::emit(w, model::DrawCustomers{s.poseSheet});
}

void askCustomer(model::Rules w, int customer) {
    if (customer < 0 || customer >= kCustomers) return;
    ledger::book(w, Event::annoyed);
    model::emit(w, model::DrawCarHint{customer, w.state.ownedCar[customer]});
}

} // namespace lot
