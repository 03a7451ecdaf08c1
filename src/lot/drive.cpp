#include "lot/drive.h"

#include "ledger/ledger.h"
#include "lot/geometry.h"
#include "lot/phase.h"

namespace lot {

namespace {

using app::Integer;
using app::TimerId;
using render::Layer;
using render::View;

void mark(app::World& w, int i) {
    render::framecar(w.field, i);
    app::beep(w);
}

bool sideways(const std::string& tag) {
    return tag == "leftt" || tag == "right";
}

// The car has reached the top of the road: its owner loses it and the next customer is due.
// Returns false when that was the day's last customer.
bool leaveLot(app::World& w, int c) {
    app::GameState& s = w.s;
    render::Box& car = w.car(c);
    car.visible = false;
    car.top = kGoneTop;
    car.left = kGoneLeft;
    for (int i = 0; i < render::kCustomers; ++i)
        if (s.custcar[i] == c) w.cust(i).tag = "offlot";
    s.laneinuse = false;
    car.tag = "gone";
    s.curcust = static_cast<Integer>(s.curcust + 1);
    if (s.curcust > 11) {
        s.delivstate = "waiting";
        // The twelfth delivery earns its parking like the others; a car that slips out after
        // the line is done delivers nobody.
        if (s.curcust == 12) {
            s.eventname = "parking";
            ledger::applyevent(w);
        }
        return false;
    }
    s.wrongcar = false;
    s.delivstate = "advanceline";
    app::setTimer(w, TimerId::tmrtrafk, true);
    s.eventname = "parking";
    ledger::applyevent(w);
    return true;
}

// Steps 5 and 6 of a tick; false means go straight to the end checks.
bool moveCar(app::World& w, int c) {
    app::GameState& s = w.s;
    render::Box& car = w.car(c);

    if (s.drivedir == "leftt") {
        render::composecar(w.field, w.sprites, c, Layer::scene, s.nextx, s.nexty, View::left);
        if (s.nextx < 1) {
            s.stopped = true;
            return true;
        }
    } else if (s.drivedir == "right") {
        render::composecar(w.field, w.sprites, c, Layer::scene, s.nextx, s.nexty, View::right);
        if (s.nextx + kSideWidth > kFieldWidth) {
            s.stopped = true;
            return true;
        }
    } else if (s.drivedir == "up") {
        if (car.top <= kPoliceLine && s.wrongcar) return false;
        if (s.delivstate == "depart" && car.top >= kShrinkZone) {
            s.departscalex -= 0.02;
            s.departscaley -= 0.02;
            if (car.top > kShiftZone) s.departshift = static_cast<Integer>(s.departshift + 1);
            render::composedepart(w.field, w.sprites, c, s.nextx, s.nexty, s.departscalex,
                                  s.departscaley, s.departshift);
        } else {
            render::composecar(w.field, w.sprites, c, Layer::backdrop, s.nextx, s.nexty, View::up);
        }
        if (car.top < kTopOfRoad && !leaveLot(w, c)) return false;
        if (s.nexty < kDeliveryStop && s.delivstate != "depart") {
            s.stopped = true;
            return true;
        }
    }

    // Every car counts as sideways-wide here, also one turned up.
    const int L = car.left, R = car.left + kSideWidth, T = car.top;
    for (int j = 0; j < render::kCars; ++j) {
        if (j == c) continue;
        const render::Box& other = w.car(j);
        const int Lj = other.left, Rj = other.left + kSideWidth, Tj = other.top;
        const bool touch = T == Tj && ((Lj <= L && L <= Rj) || (Lj <= R && R <= Rj));
        if (!touch) continue;
        const bool hit = (s.drivedir == "leftt" && Lj < L && L <= Rj) ||
                         (s.drivedir == "right" && R >= Lj && L < Lj);
        if (hit) {
            s.carbump = true;
            s.bumped = true;
            return true;
        }
    }

    if (!s.trafbump || c == s.bumpcar1 || c == s.bumpcar2) {
        car.left = s.nextx;
        car.top = s.nexty;
    } else {
        // A street-traffic collision holds every car that is not part of it.
        mark(w, c);
        if (s.drivedir == "leftt")
            render::composecar(w.field, w.sprites, c, Layer::scene, car.left, s.lasty, View::left);
        else if (s.drivedir == "right")
            render::composecar(w.field, w.sprites, c, Layer::scene, car.left, s.lasty, View::right);
    }
    return true;
}

void repaintCollision(app::World& w, int c) {
    app::GameState& s = w.s;
    if (!s.bumped) return;
    if (s.trafbump && !s.carbump) s.bumped = false;
    // Drawn where the car stands, whatever the previous tick's target was.
    const render::Box& car = w.car(c);
    const View view = s.drivedir == "leftt"   ? View::left
                      : s.drivedir == "right" ? View::right
                                              : View::up;
    render::composecar(w.field, w.sprites, c, Layer::scene, car.left, car.top, view);
}

void applyStop(app::World& w, int c) {
    app::GameState& s = w.s;
    if (!s.stopped) return;
    s.stopped = false;
    const std::string& tag = w.car(c).tag;
    if (sideways(tag))
        mark(w, c);
    else if (tag == "up") {
        s.delivtick = 0;
        s.delivstate = "arrive";
    }
}

} // namespace

void tmrdrive_Timer(app::World& w) {
    app::GameState& s = w.s;
    const int c = s.curcar;
    if (c < 0 || c >= render::kCars) return;

    const bool gated = s.laneinuse && sideways(w.car(c).tag);
    if (gated) {
        mark(w, c);
    } else {
        render::unframecars(w.field);
        s.lastx = s.nextx;
        s.lasty = s.nexty;
        s.nextx = static_cast<Integer>(w.car(c).left + s.stepx);
        s.nexty = static_cast<Integer>(w.car(c).top + s.stepy);
        if (moveCar(w, c)) {
            repaintCollision(w, c);
            applyStop(w, c);
        }
    }

    if (w.car(c).top <= kPoliceLine && s.wrongcar) policestop(w);
    if (s.curcust > 11) stopday(w);
}

} // namespace lot
