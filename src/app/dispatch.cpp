#include "app/dispatch.h"

#include <array>
#include <optional>

#include "app/apply_effects.h"
#include "app/history_view.h"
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

// Each kind of target, the layer of boxes it is (a control is none) and how many there are:
// the one mapping between hits, boxes and the router's ids.
struct TargetKind {
    Target target;
    std::optional<model::Layer> layer;
    int count;
};

constexpr std::array<TargetKind, 7> kTargetKinds{{
    {Target::control, std::nullopt, model::kControls},
    {Target::car, model::Layer::car, model::kCars},
    {Target::customer, model::Layer::customer, model::kCustomers},
    {Target::bus, model::Layer::bus, 1},
    {Target::police, model::Layer::police, 1},
    {Target::panel, model::Layer::panel, model::kPanels},
    {Target::field, model::Layer::field, 1},
}};

constexpr bool kindsInOrder() {
    for (size_t i = 0; i < kTargetKinds.size(); ++i)
        if (static_cast<size_t>(kTargetKinds[i].target) != i) return false;
    return true;
}
static_assert(kindsInOrder(), "kTargetKinds lists the targets in the order of Target");

const TargetKind& kindOf(Target t) {
    return kTargetKinds[static_cast<size_t>(t)];
}

} // namespace

std::optional<model::BoxRef> boxRefOf(Hit hit) {
    const std::optional<model::Layer> layer = kindOf(hit.target).layer;
    if (!layer) return std::nullopt;
    return model::BoxRef{*layer, hit.index};
}

Hit hitOf(model::BoxRef ref) {
    for (const TargetKind& kind : kTargetKinds)
        if (kind.layer == ref.layer) return {kind.target, ref.index};
    return {}; // unreachable: every layer is some target's
}

int encode(Hit hit) {
    int first = 0;
    for (const TargetKind& kind : kTargetKinds) {
        if (kind.target == hit.target) break;
        first += kind.count;
    }
    return first + hit.index;
}

std::optional<Hit> decode(int id) {
    for (const TargetKind& kind : kTargetKinds) {
        if (id >= 0 && id < kind.count) return Hit{kind.target, id};
        id -= kind.count;
    }
    return std::nullopt;
}

namespace {

void clickRule(model::World& w, Hit hit) {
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
        app::openHistory(w);
        return;
    default:
        return;
    }
}

void mouseDownRule(model::World& w, Hit hit, int button) {
    if (const auto arrow = arrowOf(hit)) lot::pressArrow(w, *arrow, button);
}

void mouseUpRule(model::World& w, Hit hit) {
    if (arrowOf(hit)) lot::releaseArrow(w);
}

void timerRule(model::World& w, TimerId t) {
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

} // namespace

// Each handler's effects are carried out as soon as it returns, so what it asked of the files
// has been answered (and any box it raised shows) before the next input or timer comes.
void onClick(model::World& w, Hit hit) {
    clickRule(w, hit);
    applyEffects(w);
}

void onMouseDown(model::World& w, Hit hit, int button) {
    mouseDownRule(w, hit, button);
    applyEffects(w);
}

void onMouseUp(model::World& w, Hit hit, int) {
    mouseUpRule(w, hit);
    applyEffects(w);
}

void onTimer(model::World& w, TimerId t) {
    timerRule(w, t);
    applyEffects(w);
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
