#include "lot/day.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ledger/ledger.h"

namespace lot {

namespace {

using app::C;
using app::TimerId;
using render::Layer;
using render::View;

constexpr int kLots = 12;

// Parks car i facing right wherever its box stands now, as its committed picture.
void parkcar(app::World& w, int i) {
    render::Box& car = w.car(i);
    render::composecar(w.field, w.sprites, i, Layer::backdrop, car.left, car.top, View::right);
    render::commitbox(car);
}

// A partner over the whole range 0..11, the caller's own index included.
int drawpartner(app::World& w) {
    const double r = app::draw01(w);
    return std::clamp(static_cast<int>(std::floor(12 * r)), 0, kLots - 1);
}

void setArrows(app::World& w, bool enabled) {
    w.ctl(C::imgdirect0).enabled = enabled;
    w.ctl(C::imgdirect1).enabled = enabled;
}

} // namespace

void startday(app::World& w) {
    app::GameState& s = w.s;
    w.field.picbkground.persistent = true;
    w.field.picmain.persistent = true;
    app::setText(w, C::txtcoverage, "0");

    s.parkincome = 0;
    s.collisioncost = 0;
    s.ticketcost = 0;
    s.busfarecost = 0;
    s.complaintcost = 0;
    s.eventname = "premium";
    ledger::applyevent(w);
    s.dayopen = true;
    ledger::showstats(w);

    s.curcar = 0;
    s.prevcar = 0;
    s.laneinuse = false;
    s.trafy = 478;
    s.trafx = 340;
    s.trafpic = 0;
    s.trafscalex = 0.02;
    s.trafscaley = 0.02;
    s.departscalex = 1;
    s.departscaley = 1;
    s.delivtick = 0;
    s.misctick = 0;
    s.posecount = 0;
    s.curcust = 0;
    s.posesheet = 1;
    s.phase = "waiting";
    w.field.picbus.left = -130;
    w.field.picbus.visible = false;
    s.departshift = 0;
    s.wrongcar = false;
    w.field.picpolice.visible = false;
    s.incar = false;
    s.delivstate = "waiting";
    s.trafbump = false;
    s.eventname = "noadj";
    s.drivedir = "right";
    s.stopped = false;
    s.bumped = false;
    s.carbump = false;
    app::showPanel(w, app::Panel::picrules, false);

    render::resetscene(w.field, w.sprites);

    app::setTimer(w, TimerId::tmrduration, false);
    app::setInterval(w, TimerId::tmrmisc, 500);
    app::setTimer(w, TimerId::tmrmisc, false);
    app::setTimer(w, TimerId::tmrtrafk, false);
    app::setTimer(w, TimerId::tmrdeliver, false);
    app::setTimer(w, TimerId::tmrposes, false);

    s.waitsecs = 0;
    s.waitmins = 0;
    app::setText(w, C::lblduration, "00:00");

    setArrows(w, false);

    // Each car is parked where the last day left it; dealing parks it again in its new bay.
    for (int i = 0; i < kLots; ++i) {
        render::Box& car = w.car(i);
        render::resizeBox(car, 117, 40);
        car.tag = "right";
        parkcar(w, i);
        car.visible = true;
        render::clearcust(w.field, i);
        car.enabled = false;
        w.cust(i).enabled = false;
    }
    for (int i = 0; i < kLots; ++i) {
        w.car(i).left = app::kCarBays[i].left;
        w.car(i).top = app::kCarBays[i].top;
    }
    for (int i = 0; i < kLots; ++i)
        w.cust(i).left = app::kCustomerLefts[i];
    for (int i = 0; i < kLots; ++i) {
        render::Box& cust = w.cust(i);
        cust.top = app::kCustomerTop;
        cust.visible = true;
        cust.tag = "onlot";
        s.custcar[i] = static_cast<app::Integer>(i);
    }
    s.posesheet = 1;
    render::drawcustomers(w.field, w.sprites, s.posesheet);

    dealcars(w);
}

void dealcars(app::World& w) {
    app::GameState& s = w.s;

    // Swapping two cars at a time keeps exactly one car in every bay.
    for (int i = 0; i < kLots; ++i) {
        const int j = drawpartner(w);
        // Box places are whole pixels, so nothing is lost in remembering them.
        const int left = w.car(i).left;
        const int top = w.car(i).top;
        w.car(i).left = w.car(j).left;
        w.car(i).top = w.car(j).top;
        parkcar(w, i);
        w.car(i).tag = "right";
        w.car(j).left = left;
        w.car(j).top = top;
        parkcar(w, j);
        w.car(j).tag = "right";
    }
    for (int i = 0; i < kLots; ++i) {
        const int j = drawpartner(w);
        std::swap(s.custcar[i], s.custcar[j]);
    }

    setArrows(w, true);
    for (int i = 0; i < kLots; ++i) {
        w.car(i).enabled = true;
        w.cust(i).enabled = true;
    }

    // The first customer's wait is never timed: the wait clock starts at the first line advance.
    app::setTimer(w, TimerId::tmrmisc, true);
    app::setTimer(w, TimerId::tmrtrafk, true);
    app::setTimer(w, TimerId::tmrdeliver, true);

    for (int i = 0; i < kLots; ++i)
        render::postface(w.field, i, s.custcar[i]);
    s.phase = "showfaces";
    s.misctick = 0;
    s.dealt = true;
}

} // namespace lot
