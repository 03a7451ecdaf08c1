#pragma once
// A business day laid out by hand for the lot's handler tests: every car parked facing right in
// its bay, every customer in line, customer i owning car i, the traffic waiting out of the way.

#include <cstring>
#include <memory>

#include "app/layout.h"
#include "lot/drive.h"
#include "lot/steering.h"
#include "model/names.h"
#include "support/fixture.h"

namespace lot_testing {

inline std::unique_ptr<testing_support::TestWorld> dayWorld() {
    auto t = testing_support::startedWorld();
    model::World& w = t->w();
    model::GameState& s = w.state;
    for (int i = 0; i < 12; ++i) {
        model::Look& car = w.car(i);
        car.left = model::kCarBays[i].left;
        car.top = model::kCarBays[i].top;
        model::resizeCar(w, i, 117, 40);
        w.heading(i) = model::Heading::right;
        car.visible = true;
        car.enabled = true;
        car.framed = false;
        model::emit(w, model::ComposeCar{i, model::Ground::backdrop, car.left, car.top,
                                         model::View::right});
        model::emit(w, model::CommitCar{i});
        model::Look& cust = w.customer(i);
        cust.left = model::kCustomerLefts[i];
        cust.top = model::kCustomerTop;
        cust.visible = true;
        cust.enabled = true;
        w.ownCar(i) = model::CarPlace::onLot;
        s.ownedCar[i] = static_cast<int16_t>(i);
    }
    s.poseSheet = 1;
    model::emit(w, model::DrawCustomers{1});
    s.selectedCar = 0;
    s.currentCustomer = 0;
    s.delivery = model::Delivery::waiting;
    s.phase = model::Phase::waiting;
    s.direction = model::Heading::right;
    s.trafficY = 478;
    s.trafficX = 340;
    s.trafficScaleX = s.trafficScaleY = 0.02;
    s.departScaleX = s.departScaleY = 1;
    s.hitCar1 = s.hitCar2 = -1;
    s.beginningBalance = 200;
    s.dayOpen = s.dealt = true;
    testing_support::shown(w);
    return t;
}

// Moves car i to (left, top) with the given tag, at the width that tag calls for.
inline void put(model::World& w, int i, int left, int top, model::Heading heading) {
    model::Look& car = w.car(i);
    car.left = left;
    car.top = top;
    w.heading(i) = heading;
    model::resizeCar(w, i, heading == model::Heading::up ? 63 : 117, 40);
}

// Presses an arrow and runs up to `ticks` drive ticks while the drive timer runs.
inline void hold(model::World& w, lot::Arrow arrow, int button, int ticks) {
    lot::pressArrow(w, arrow, button);
    for (int k = 0; k < ticks && model::timerOn(w, timers::TimerId::drive); ++k)
        lot::driveStep(w);
}

inline bool samePixels(const render::Bitmap& a, const render::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.width()) * a.height() * 3) == 0;
}

} // namespace lot_testing
