#pragma once
// A business day laid out by hand for the lot's handler tests: every car parked facing right in
// its bay, every customer in line, customer i owning car i, the traffic waiting out of the way.

#include <cstring>
#include <memory>

#include "app/layout.h"
#include "lot/drive.h"
#include "lot/steering.h"
#include "support/fixture.h"

namespace lot_testing {

inline std::unique_ptr<testing_support::TestWorld> dayWorld() {
    auto t = testing_support::startedWorld();
    app::World& w = t->w();
    app::GameState& s = w.s;
    for (int i = 0; i < 12; ++i) {
        render::Box& car = w.car(i);
        car.left = app::kCarBays[i].left;
        car.top = app::kCarBays[i].top;
        render::resizeBox(car, 117, 40);
        car.tag = "right";
        car.visible = true;
        car.enabled = true;
        car.framed = false;
        render::composecar(w.field, w.sprites, i, render::Layer::backdrop, car.left, car.top,
                           render::View::right);
        render::commitbox(car);
        render::Box& cust = w.cust(i);
        cust.left = app::kCustomerLefts[i];
        cust.top = app::kCustomerTop;
        cust.visible = true;
        cust.enabled = true;
        cust.tag = "onlot";
        s.custcar[i] = static_cast<app::Integer>(i);
    }
    s.posesheet = 1;
    render::drawcustomers(w.field, w.sprites, 1);
    s.curcar = 0;
    s.curcust = 0;
    s.delivstate = "waiting";
    s.phase = "waiting";
    s.drivedir = "right";
    s.trafy = 478;
    s.trafx = 340;
    s.trafscalex = s.trafscaley = 0.02;
    s.departscalex = s.departscaley = 1;
    s.bumpcar1 = s.bumpcar2 = -1;
    s.begbal = 200;
    s.dayopen = s.dealt = true;
    return t;
}

// Moves car i to (left, top) with the given tag, at the width that tag calls for.
inline void put(app::World& w, int i, int left, int top, const char* tag) {
    render::Box& car = w.car(i);
    car.left = left;
    car.top = top;
    car.tag = tag;
    render::resizeBox(car, std::string(tag) == "up" ? 63 : 117, 40);
}

// Presses an arrow and runs up to `ticks` drive ticks while the drive timer runs.
inline void hold(app::World& w, int arrow, int button, int ticks) {
    lot::imgdirect_MouseDown(w, arrow, button);
    for (int k = 0; k < ticks && app::timerOn(w, timers::TimerId::tmrdrive); ++k)
        lot::tmrdrive_Timer(w);
}

inline bool samePixels(const render::Bitmap& a, const render::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.width()) * a.height() * 3) == 0;
}

} // namespace lot_testing
