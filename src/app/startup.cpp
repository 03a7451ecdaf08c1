#include "app/startup.h"

#include "app/apply_effects.h"
#include "panels/rules.h"
#include "render/compose.h"

namespace app {

using model::ControlId;
using model::Panel;

// The platform sizes the window and centres the field; this draws what the field shows first.
void startUp(model::World& w) {
    w.state.dayOpen = false;

    // Panel backgrounds, in this order, painted once from the backdrop.
    constexpr Panel kPaintOrder[] = {Panel::notice,    Panel::ledger, Panel::dayMenu,
                                     Panel::coverage,  Panel::clock,  Panel::newLocation,
                                     Panel::bankruptcy};
    for (Panel p : kPaintOrder) {
        render::Box& b = w.panelBox(p);
        render::paintPanel(b, w.sprites, model::kPanelRows[static_cast<int>(p)].source);
    }
    model::setText(w, ControlId::rulesText, panels::rulesText());

    for (int i = 0; i < model::kCustomers; ++i)
        w.customer(i).left = model::kCustomerLefts[i];
    for (int i = 0; i < model::kCars; ++i) {
        const model::Look& car = w.car(i);
        model::emit(w, model::ComposeCar{i, model::Ground::backdrop, car.left, car.top,
                                         model::View::right});
        w.customer(i).top = model::kCustomerTop;
        w.customer(i).enabled = false;
    }
    w.state.poseSheet = 1;
    model::emit(w, model::DrawCustomers{w.state.poseSheet});
    w.state.dealt = false;
    w.state.fileNumber = 1; // the history file is opened and closed within one handler

    model::setTimer(w, model::TimerId::trafficResume, true);
    showPlay(w);
}

} // namespace app
