#include "app/apply_effects.h"

#include <type_traits>
#include <utility>

#include "render/compose.h"

namespace app {

namespace {

void carryOut(model::World& w, const model::Effect& effect) {
    render::Field& f = w.field;
    const render::Sprites& sp = w.sprites;
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, model::ComposeCar>) {
                render::composeCar(f, sp, e.car, e.layer, e.x, e.y, e.view);
            } else if constexpr (std::is_same_v<E, model::ComposeDeparture>) {
                render::composeDeparture(f, sp, e.car, e.x, e.y, e.scaleX, e.scaleY, e.shift);
            } else if constexpr (std::is_same_v<E, model::CommitCar>) {
                render::commitBox(f.cars[e.car]);
            } else if constexpr (std::is_same_v<E, model::ResizeCar>) {
                render::resizeBox(f.cars[e.car], e.width, e.height);
            } else if constexpr (std::is_same_v<E, model::DrawCustomers>) {
                render::drawCustomers(f, sp, e.poseSheet);
            } else if constexpr (std::is_same_v<E, model::ClearCustomer>) {
                render::clearCustomer(f, e.customer);
            } else if constexpr (std::is_same_v<E, model::PostFace>) {
                render::postFace(f, e.customer, e.car);
            } else if constexpr (std::is_same_v<E, model::SeatCustomer>) {
                render::seatCustomer(f, e.customer, e.car);
            } else if constexpr (std::is_same_v<E, model::DrawCarHint>) {
                render::drawCarHint(f, sp, e.customer, e.car);
            } else if constexpr (std::is_same_v<E, model::ComposePoliceman>) {
                render::composePoliceman(f, sp);
            } else if constexpr (std::is_same_v<E, model::ComposeBus>) {
                render::composeBus(f, sp, e.frame);
            } else if constexpr (std::is_same_v<E, model::DrawStreetTraffic>) {
                render::drawStreetTraffic(f, sp, e.view, e.car, e.dest);
            } else if constexpr (std::is_same_v<E, model::ResetScene>) {
                render::resetScene(f, sp);
            } else if constexpr (std::is_same_v<E, model::PlaySound>) {
                w.soundLog.push_back(e.sound);
                w.services.play(e.sound);
            } else if constexpr (std::is_same_v<E, model::Beep>) {
                ++w.beepCount;
                w.services.beep();
            } else if constexpr (std::is_same_v<E, model::ShowMessage>) {
                // The rule queued it already; the scene keeps the record of what was shown.
                w.messageLog.push_back(e.text);
            } else {
                static_assert(!sizeof(E), "every effect is carried out");
            }
        },
        effect);
}

// The figure's box stands where the figure stood: the compose operations cut the backdrop
// under a box at its place, and a frame takes a car's drawable area.
void place(render::Box& b, const model::Look& f) {
    b.left = f.left;
    b.top = f.top;
    b.framed = f.framed;
}

void placeAll(render::Field& field, const model::Stage& stage) {
    for (int i = 0; i < model::kCars; ++i)
        place(field.cars[i], stage.cars[i]);
    for (int i = 0; i < model::kCustomers; ++i)
        place(field.customers[i], stage.customers[i]);
    place(field.bus, stage.bus);
    place(field.policeman, stage.policeman);
}

void show(render::Box& b, const model::Look& f) {
    place(b, f);
    b.visible = f.visible;
    b.enabled = f.enabled;
    if (b.width != f.width || b.height != f.height) render::resizeBox(b, f.width, f.height);
}

} // namespace

void applyEffects(model::World& w) {
    for (size_t k = 0; k < w.effects.size(); ++k) {
        placeAll(w.field, w.effectStages[k]);
        carryOut(w, w.effects[k]);
    }
    w.effects.clear();
    w.effectStages.clear();
}

void showPlay(model::World& w) {
    applyEffects(w);
    const model::Stage& stage = w.stage;
    for (int i = 0; i < model::kCars; ++i)
        show(w.field.cars[i], stage.cars[i]);
    for (int i = 0; i < model::kCustomers; ++i)
        show(w.field.customers[i], stage.customers[i]);
    show(w.field.bus, stage.bus);
    show(w.field.policeman, stage.policeman);
    for (int p = 0; p < model::kPanels; ++p)
        w.panels[p].visible = w.panelStates[p].visible;
    for (int k = 0; k < model::kControls; ++k) {
        ui::Control& c = w.controls[k];
        const model::ControlState& state = w.controlStates[k];
        if (c.text != state.text) c.text = state.text;
        c.visible = state.visible;
        c.enabled = state.enabled;
    }
}

} // namespace app
