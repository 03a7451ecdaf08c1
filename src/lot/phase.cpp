#include "lot/phase.h"

#include "ledger/history.h"
#include "ledger/ledger.h"
#include "panels/coverage.h"

namespace lot {

namespace {

using app::C;
using app::TimerId;

constexpr int kTickWrap = 200;
constexpr int kFacesTicks = 120; // about a minute at 500 ms a tick
constexpr int kPoliceLeaves = 4; // about two seconds after the last stop
constexpr int kBusLeaves = 635;

// The customer steps towards the passing bus: down, further down, then into it.
struct BusStep {
    int offset; // customer's left minus the bus box's left
    int top;    // new top, or -1 to hide the customer
};
constexpr BusStep kBusSteps[] = {{75, 200}, {60, 220}, {55, -1}};

void busstep(app::World& w) {
    app::GameState& s = w.s;
    render::Field& f = w.field;
    app::setTimer(w, TimerId::tmrduration, false);
    f.picbkground.persistent = false;
    f.picmain.persistent = false;
    for (render::Box& car : f.piccar)
        car.visible = false;
    w.ctl(C::imgdirect0).enabled = false;
    w.ctl(C::imgdirect1).enabled = false;
    app::setInterval(w, TimerId::tmrmisc, 1);
    f.picbus.visible = true;
    f.picbus.left += 1;
    render::composebus(f, w.sprites,
                       s.misctick % 2 == 0 ? render::BusFrame::a : render::BusFrame::b);

    const int b = f.picbus.left;
    for (render::Box& cust : f.piccust) {
        for (const BusStep& step : kBusSteps) {
            if (cust.left != b + step.offset) continue;
            if (step.top < 0)
                cust.visible = false;
            else
                cust.top = step.top;
        }
    }

    if (f.picbus.left > kBusLeaves) {
        ledger::writehistory(w);
        app::setText(w, C::lblholdstrtquit,
                     "You Have Reached The End Of Day " + ledger::number(s.busday) +
                         ". Do You Want To");
        panels::showCyclePanel(w, app::Panel::picholdstrtquit);
        app::setTimer(w, TimerId::tmrmisc, false);
    }
}

} // namespace

void tmrmisc_Timer(app::World& w) {
    app::GameState& s = w.s;
    if (++s.misctick > kTickWrap) s.misctick = 0;
    if (s.wrongcar && s.misctick == kPoliceLeaves) {
        s.wrongcar = false;
        w.field.picpolice.visible = false;
    }
    if (s.phase == "showfaces") {
        if (s.misctick > kFacesTicks) s.phase = "erasefaces";
    } else if (s.phase == "erasefaces") {
        // Every car, wherever it stands and whatever its tag, so no face is left behind.
        for (int i = 0; i < render::kCars; ++i) {
            const render::Box& car = w.car(i);
            render::composecar(w.field, w.sprites, i, render::Layer::backdrop, car.left, car.top,
                               render::View::right);
        }
        s.phase = "waiting";
    } else if (s.phase == "bus") {
        busstep(w);
    }
}

void policestop(app::World& w) {
    // One ticket per appearance, however long the wrong car is held in front of him.
    if (!w.field.picpolice.visible) {
        w.s.eventname = "ticket";
        ledger::applyevent(w);
    }
    render::composepolice(w.field, w.sprites);
    w.field.picpolice.visible = true;
    w.s.misctick = 0;
}

// The phase timer keeps running, so the bus starts at its next tick.
void stopday(app::World& w) {
    for (TimerId t : {TimerId::tmrtrafk, TimerId::tmrdeliver, TimerId::tmrdrive,
                      TimerId::tmrduration, TimerId::tmrposes})
        app::setTimer(w, t, false);
    w.s.phase = "bus";
}

} // namespace lot
