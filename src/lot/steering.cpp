#include "lot/steering.h"

#include "ledger/ledger.h"
#include "lot/geometry.h"

namespace lot {

namespace {

using app::TimerId;

void mark(app::World& w, int i) {
    render::framecar(w.field, i);
    app::beep(w);
}

bool sideways(const std::string& tag) {
    return tag == "leftt" || tag == "right";
}

// The turn-up window of the car's row and facing; a car in no row has none to pass.
bool insideTurnUpWindow(const render::Box& car) {
    for (const TurnUpRow& row : kTurnUp) {
        if (car.top != row.top) continue;
        if (car.tag == "leftt") return car.left >= row.leftMin && car.left <= row.leftMax;
        return car.left >= row.rightMin && car.left <= row.rightMax;
    }
    return true;
}

bool reachesIntoRoad(const render::Box& car) {
    for (const BlockRow& row : kBlocking)
        if (car.top == row.top) return car.left > row.above && car.left < row.below;
    return false;
}

void pressSideways(app::World& w, int c, int button) {
    render::Box& car = w.car(c);
    if (button != 1 && button != 2) return; // the middle button steers nothing
    if (car.tag == "up") {
        mark(w, c);
        return;
    }
    const bool left = button == 1;
    w.s.drivedir = left ? "leftt" : "right";
    car.tag = w.s.drivedir;
    render::resizeBox(car, kSideWidth, kCarHeight);
    w.s.stepx = left ? -5 : 5;
    w.s.stepy = 0;
    app::setTimer(w, TimerId::tmrdrive, true);
}

void pressUp(app::World& w, int c) {
    render::Box& car = w.car(c);
    if (w.s.trafbump) {
        app::beep(w);
        return;
    }
    if (sideways(car.tag) && !insideTurnUpWindow(car)) {
        mark(w, c);
        return;
    }
    for (int j = 0; j < render::kCars; ++j) {
        if (j != c && reachesIntoRoad(w.car(j))) {
            mark(w, j);
            return;
        }
    }
    w.s.laneinuse = true;
    car.left = kRoadLeft;
    w.s.drivedir = "up";
    car.tag = "up";
    render::resizeBox(car, kUpWidth, kCarHeight);
    // While the customer is aboard the drive step draws the car shrinking; a full-size
    // picture here would flash between two of its ticks.
    if (w.s.delivstate != "depart")
        render::composecar(w.field, w.sprites, c, render::Layer::backdrop, kRoadLeft, car.top,
                           render::View::up);
    w.s.stepx = 0;
    w.s.stepy = -3;
    app::setTimer(w, TimerId::tmrdrive, true);
}

} // namespace

void piccar_Click(app::World& w, int i) {
    if (i < 0 || i >= render::kCars) return;
    render::unframecars(w.field);
    if (w.s.phase == "showfaces") {
        w.s.phase = "erasefaces";
        w.s.misctick = 118;
    }
    w.s.prevcar = w.s.curcar;
    w.s.curcar = static_cast<app::Integer>(i);
    w.s.lastx = static_cast<app::Integer>(w.car(i).left);
    w.s.lasty = static_cast<app::Integer>(w.car(i).top);
    if (w.s.prevcar != w.s.curcar) w.s.eventname = "noadj";
}

void imgdirect_MouseDown(app::World& w, int index, int button) {
    const int c = w.s.curcar;
    if (c < 0 || c >= render::kCars) return;
    const render::Box& car = w.car(c);
    if (car.tag == "gone") {
        app::beep(w);
        return;
    }
    if (car.top <= kPoliceLine && w.s.wrongcar) {
        mark(w, c);
        return;
    }
    if (index == 0)
        pressSideways(w, c, button);
    else if (index == 1)
        pressUp(w, c);
}

void imgdirect_MouseUp(app::World& w, int, int) {
    app::setTimer(w, TimerId::tmrdrive, false);
    if (!w.s.bumped) return;
    // Only a collision between two cars of the lot waits for the release; one with the street
    // traffic was charged when it happened.
    const bool charge = w.s.carbump;
    w.s.bumped = false;
    w.s.carbump = false;
    if (charge) {
        w.s.eventname = "bump";
        ledger::applyevent(w);
    }
}

} // namespace lot
