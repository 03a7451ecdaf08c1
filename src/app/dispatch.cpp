#include "app/dispatch.h"

#include <optional>

#include "journal/history_view.h"
#include "lot/drive.h"
#include "lot/line.h"
#include "lot/phase.h"
#include "lot/steering.h"
#include "lot/traffic.h"
#include "panels/coverage.h"
#include "panels/daymenu.h"
#include "panels/rules.h"

namespace app {

namespace {

using model::ControlId;
using model::TimerId;

// The arrow a control is, if it is one.
std::optional<lot::Arrow> arrowOf(Hit hit) {
    if (hit.target != Target::control) return std::nullopt;
    switch (static_cast<ControlId>(hit.index)) {
    case ControlId::sidewaysArrow:
        return lot::Arrow::sideways;
    case ControlId::upArrow:
        return lot::Arrow::up;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<model::BoxRef> boxRefOf(Hit hit) {
    using model::Layer;
    switch (hit.target) {
    case Target::control:
        return std::nullopt;
    case Target::car:
        return model::BoxRef{Layer::car, hit.index};
    case Target::customer:
        return model::BoxRef{Layer::customer, hit.index};
    case Target::bus:
        return model::BoxRef{Layer::bus, 0};
    case Target::police:
        return model::BoxRef{Layer::police, 0};
    case Target::panel:
        return model::BoxRef{Layer::panel, hit.index};
    case Target::field:
        return model::BoxRef{Layer::field, 0};
    }
    return std::nullopt; // unreachable: every target is listed above
}

Hit hitOf(model::BoxRef ref) {
    using model::Layer;
    switch (ref.layer) {
    case Layer::panel:
        return {Target::panel, ref.index};
    case Layer::car:
        return {Target::car, ref.index};
    case Layer::customer:
        return {Target::customer, ref.index};
    case Layer::bus:
        return {Target::bus, ref.index};
    case Layer::police:
        return {Target::police, ref.index};
    case Layer::field:
        return {Target::field, ref.index};
    }
    return {}; // unreachable: every layer is listed above
}

void onClick(model::World& w, Hit hit) {
    switch (hit.target) {
    case Target::car:
        lot::selectCar(w, hit.index);
        return;
    case Target::customer:
        lot::askCustomer(w, hit.index);
        return;
    case Target::control:
        break;
    default:
        return;
    }
    switch (static_cast<ControlId>(hit.index)) {
    case ControlId::noticeOk:
        panels::dismissNotice(w);
        return;
    case ControlId::closureOk:
        panels::acceptClosure(w);
        return;
    case ControlId::newLocationOk:
        panels::acceptNewLocation(w);
        return;
    case ControlId::coverageOk:
        panels::buyCoverage(w);
        return;
    case ControlId::newDay:
        panels::startNewDay(w);
        return;
    case ControlId::newBusiness:
        panels::startNewBusiness(w);
        return;
    case ControlId::quitForTheDay:
        panels::quitForTheDay(w);
        return;
    case ControlId::exitRules:
        panels::exitRules(w);
        return;
    case ControlId::rulesHotSpot:
        panels::openRules(w);
        return;
    case ControlId::quitHotSpot:
        panels::openDayMenu(w);
        return;
    case ControlId::history:
        journal::openHistory(w);
        return;
    default:
        return;
    }
}

void onMouseDown(model::World& w, Hit hit, int button) {
    if (const auto arrow = arrowOf(hit)) lot::pressArrow(w, *arrow, button);
}

void onMouseUp(model::World& w, Hit hit, int) {
    if (arrowOf(hit)) lot::releaseArrow(w);
}

void onTimer(model::World& w, TimerId t) {
    switch (t) {
    case TimerId::drive:
        lot::driveStep(w);
        return;
    case TimerId::streetTraffic:
        lot::streetTrafficStep(w);
        return;
    case TimerId::trafficResume:
        lot::watchTrafficResume(w);
        return;
    case TimerId::delivery:
        lot::deliveryStep(w);
        return;
    case TimerId::waitClock:
        lot::waitClockStep(w);
        return;
    case TimerId::poses:
        lot::flipPoses(w);
        return;
    case TimerId::phase:
        lot::phaseStep(w);
        return;
    }
}

void step(model::World& w) {
    // Nothing happens behind a message box: the clock stands still until its last OK, and then
    // goes on from the same step. The player's pause and the history view hold it the same way.
    // A box raised by a timer ends the step at once, so the timers after it in that step wait
    // for the OK too.
    if (w.ended || model::clockHeld(w)) return;
    w.timers.step([&w](TimerId t) {
        if (!w.ended) onTimer(w, t);
        return !w.ended && w.messages.empty();
    });
}

} // namespace app
