#include "lot/phase.h"

#include "ledger/history.h"
#include "ledger/ledger.h"
#include "lot/drive.h"
#include "model/timing.h"

namespace lot {

namespace {

using model::ControlId;
using model::Delivery;
using model::Event;
using model::Heading;
using model::Phase;
using model::TimerId;

// The customer steps towards the passing bus: down, further down, then into it.
struct BusStep {
    int offset; // customer's left minus the bus box's left
    int top;    // new top, or -1 to hide the customer
};
constexpr BusStep kBusSteps[] = {{75, 200}, {60, 220}, {55, -1}};

void busStep(model::Rules w) {
    model::GameState& s = w.state;
    model::Stage& f = w.stage;
    model::setTimer(w, TimerId::waitClock, false);
    for (model::Look& car : f.cars)
        car.visible = false;
    w.control(ControlId::sidewaysArrow).enabled = false;
    w.control(ControlId::upArrow).enabled = false;
    model::setInterval(w, TimerId::phase, model::kBusMs);
    f.bus.visible = true;
    f.bus.left += 1;
    model::emit(w,
                model::ComposeBus{s.phaseTick % 2 == 0 ? model::BusFrame::a : model::BusFrame::b});

    const int b = f.bus.left;
    for (model::Look& cust : f.customers) {
        for (const BusStep& step : kBusSteps) {
            if (cust.left != b + step.offset) continue;
            if (step.top < 0)
                cust.visible = false;
            else
                cust.top = step.top;
        }
    }

    if (f.bus.left > kBusLeaves) {
        // Gone from the field: nothing of it stays at the edge.
        f.bus.visible = false;
        ledger::saveHistory(w);
        model::setText(w, ControlId::dayMenuTitle,
                       "You Have Reached The End Of Day " + ledger::number(s.businessDay) +
                           ". Do You Want To");
        model::showOnlyPanel(w, model::Panel::dayMenu);
        model::setTimer(w, TimerId::phase, false);
        model::noteDayClosed(w, model::DayClosing::playedOut);
    }
}

// Draws car i over the faces as it stands: a side view the way it faces, the rear view of a car
// turned up (shrunk as far as it has departed), nothing for a car that has left the lot.
void redrawWithoutFace(model::Rules w, int i) {
    const model::GameState& s = w.state;
    const model::Look& car = w.car(i);
    switch (w.heading(i)) {
    case Heading::gone:
        return;
    case Heading::up:
        if (i == s.selectedCar && s.delivery == Delivery::depart)
            model::emit(w, model::ComposeDeparture{i, car.left, car.top, s.departScaleX,
                                                   s.departScaleY, s.departShift});
        else
            model::emit(w, model::ComposeCar{i, model::Ground::backdrop, car.left, car.top,
                                             model::View::up});
        return;
    case Heading::left:
        model::emit(
            w, model::ComposeCar{i, model::Ground::backdrop, car.left, car.top, model::View::left});
        return;
    case Heading::none:
    case Heading::right:
        model::emit(w, model::ComposeCar{i, model::Ground::backdrop, car.left, car.top,
                                         model::View::right});
        return;
    }
}

} // namespace

void phaseStep(model::Rules w) {
    model::GameState& s = w.state;
    if (++s.phaseTick > kPhaseTickWrap) s.phaseTick = 0;
    if (s.wrongCar && s.phaseTick == kPoliceLeaves) {
        s.wrongCar = false;
        w.stage.policeman.visible = false;
    }
    if (s.phase == Phase::showFaces) {
        if (s.phaseTick > kFacesTicks) s.phase = Phase::eraseFaces;
    } else if (s.phase == Phase::eraseFaces) {
        // Every car wherever it stands, hidden or not, so no face is left behind.
        for (int i = 0; i < model::kCars; ++i)
            redrawWithoutFace(w, i);
        s.phase = Phase::waiting;
    } else if (s.phase == Phase::bus) {
        busStep(w);
    }
}

void policeStop(model::Rules w) {
    // One ticket per appearance, however long the wrong car is held in front of him.
    if (!w.stage.policeman.visible) ledger::book(w, Event::ticket);
    model::emit(w, model::ComposePoliceman{});
    w.stage.policeman.visible = true;
    w.state.phaseTick = 0;
}

// The picture stays as it stands until the next day is dealt; only what could still book
// something stops: the timers of play, the arrows, the cars and customers, and a collision
// waiting for the arrow's release.
void endPlay(model::Rules w) {
    for (TimerId t : {TimerId::drive, TimerId::streetTraffic, TimerId::delivery, TimerId::waitClock,
                      TimerId::poses, TimerId::phase})
        model::setTimer(w, t, false);
    w.control(ControlId::sidewaysArrow).enabled = false;
    w.control(ControlId::upArrow).enabled = false;
    for (int i = 0; i < model::kCars; ++i) {
        w.car(i).enabled = false;
        w.customer(i).enabled = false;
    }
    dropHeldCollision(w);
}

// The phase timer keeps running, so the bus starts at its next tick.
void stopDay(model::Rules w) {
    for (TimerId t : {TimerId::streetTraffic, TimerId::delivery, TimerId::drive, TimerId::waitClock,
                      TimerId::poses})
        model::setTimer(w, t, false);
    w.state.phase = Phase::bus;
}

} // namespace lot
