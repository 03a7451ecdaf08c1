/*
 * Carries out the effects queued on the world, turning them into drawing, sound and message boxes.
 * applyEffects takes w.effects from oldest to newest and hands each one to apply, where std::visit
 * picks the branch for the type it holds. The drawing branches change w.field, taking pictures
 * from w.sprites where they need them. The sound, beep and message branches also leave a record in
 * the world, which dump later reads.
 */
#include "app/apply_effects.h"

#include <type_traits>
#include <utility>

#include "render/compose.h"

namespace app {

namespace {

void apply(model::World& w, const model::Effect& effect) {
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
                // Logged without looking at the sound level, so soundLog lists the sounds asked
                // for even while muted.
                w.soundLog.push_back(e.sound);
                w.services.play(e.sound);
            } else if constexpr (std::is_same_v<E, model::Beep>) {
                ++w.beepCount;
                w.services.beep();
            } else if constexpr (std::is_same_v<E, model::ShowMessage>) {
                // Two lists with different lives: messages holds the boxes still waiting, and
                // while it has an entry app::step lets no further timer run; messageLog keeps the
                // text for dump after the box is gone.
                w.messages.push_back(e.text);
                w.messageLog.push_back(e.text);
            } else {
                // The condition depends on E, so it fails only if this branch is instantiated: a
                // new alternative in model::Effect without a branch above stops the build instead
                // of being dropped silently.
                static_assert(!sizeof(E), "every effect is carried out");
            }
        },
        effect);
}

} // namespace

void applyEffects(model::World& w) {
    // An effect is never given while the scene carries one out, so the list only shrinks here.
    for (const model::Effect& e : w.effects)
        apply(w, e);
    // Cleared after the loop, since erasing inside it would invalidate the iteration; left in
    // place, the same effects would be drawn and played again on the next call.
    w.effects.clear();
}

} // namespace app
