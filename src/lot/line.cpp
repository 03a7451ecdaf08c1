#include "lot/line.h"

#include <string>

#include "ledger/ledger.h"
#include "lot/geometry.h"
#include "lot/phase.h"

namespace lot {

namespace {

using app::Integer;
using app::TimerId;

void post(app::World& w, const char* event) {
    w.s.eventname = event;
    ledger::applyevent(w);
}

void redrawLine(app::World& w) {
    w.s.posesheet = 1;
    render::drawcustomers(w.field, w.sprites, w.s.posesheet);
}

// Everybody still in line moves one place towards the front; the ring wraps from the right edge
// of the field to the left edge, and whoever stands at the delivery spot stays there.
void advanceOnePlace(app::World& w) {
    for (int i = 1; i < render::kCustomers; ++i) {
        int& x = w.cust(i).left;
        if (x < kLineRoad) {
            if (x != kDeliverySpot) x += 49;
        } else {
            x = x == kLineRightEdge ? kLineLeftEdge : x + 48;
        }
    }
}

void pickUp(app::World& w) {
    app::GameState& s = w.s;
    w.cust(s.curcust).visible = false;
    render::seatcust(w.field, s.curcust, s.curcar);
    s.incar = true;
    s.departscalex = 1;
    s.departscaley = 1;
    s.departshift = 0;
    s.delivstate = "depart";
}

void advanceLine(app::World& w) {
    app::GameState& s = w.s;
    for (;;) {
        advanceOnePlace(w);
        redrawLine(w);
        if (w.cust(s.curcust).tag != "offlot") break;
        // The owner of a car somebody else drove off goes to the end of the line and rides the bus.
        w.cust(s.curcust).left = kLineEnd;
        s.curcust = static_cast<Integer>(s.curcust + 1);
        post(w, "busfare");
        if (s.curcust > 11) {
            redrawLine(w);
            stopday(w);
            break;
        }
    }
    s.incar = false;
    s.waitsecs = 0;
    s.waitmins = 0;
    app::setTimer(w, TimerId::tmrduration, true);
    s.delivstate = "waiting";
}

} // namespace

void tmrdeliver_Timer(app::World& w) {
    app::GameState& s = w.s;
    s.delivtick = static_cast<Integer>(s.delivtick + 1);
    if (s.delivtick > 100) s.delivtick = 0;
    // Past the last customer there is nobody left to serve.
    if (s.curcust < 0 || s.curcust > 11) return;

    if (s.delivstate == "arrive") {
        if (s.curcar != s.custcar[s.curcust]) s.wrongcar = true;
        if (s.delivtick <= 2) return;
        pickUp(w);
    } else if (s.delivstate == "advanceline") {
        advanceLine(w);
    }
}

void tmrduration_Timer(app::World& w) {
    app::GameState& s = w.s;
    s.waitsecs = static_cast<Integer>(s.waitsecs + 1);
    if (s.waitsecs == 15 && s.waitmins == 0 && !s.incar) post(w, "toolong");
    if (s.waitsecs == 60) {
        s.waitsecs = 0;
        s.waitmins = static_cast<Integer>(s.waitmins + 1);
        if (s.waitmins == 2) {
            s.waitsecs = 0;
            s.waitmins = 0;
        }
    }
    app::setText(w, app::C::lblduration,
                 std::to_string(s.waitmins) + (s.waitsecs > 9 ? ":" : ":0") +
                     std::to_string(s.waitsecs));
}

void tmrposes_Timer(app::World& w) {
    app::GameState& s = w.s;
    s.posecount = static_cast<Integer>(s.posecount + 1);
    if (s.posecount > s.poselimit) {
        s.posecount = 0;
        app::setTimer(w, TimerId::tmrposes, false);
    }
    if (s.delivstate == "advanceline") return;
    s.posesheet = s.posecount % 2 == 1 ? 2 : 1;
    render::drawcustomers(w.field, w.sprites, s.posesheet);
}

void piccust_Click(app::World& w, int i) {
    if (i < 0 || i >= render::kCustomers) return;
    post(w, "annoyed");
    render::drawcarhint(w.field, w.sprites, i, w.s.custcar[i]);
}

} // namespace lot
