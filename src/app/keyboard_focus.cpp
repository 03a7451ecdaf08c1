/*
 * Works out which car or control Tab can land on, from the current state of the world and without
 * changing it. Cars and controls are gathered afresh on each call and sorted by top, then left;
 * cycle does the step round the end. panelInFront names the panel whose controls tabStops can then
 * list.
 */
#include "app/keyboard_focus.h"

#include <algorithm>
#include <tuple>

#include "app/stacking.h"

namespace app {

using model::ControlId;
using model::Heading;
using model::Panel;

namespace {

// Reading order of two places on the field.
auto place(int left, int top) {
    // Top goes first in the tuple, so rows compare before columns: left 132, top 285 comes before
    // left 2, top 335.
    return std::make_tuple(top, left);
}

} // namespace

std::size_t cycle(std::size_t i, std::size_t n, bool back) {
    // Stepping back adds n - 1, as the unsigned i cannot go below 0: from 0 of 5, (0 + 4) % 5 is
    // 4. n must not be 0.
    return (i + (back ? n - 1 : 1)) % n;
}

std::optional<Panel> panelInFront(const model::World& w) {
    // In play no panel shows, and every step asks: that answer needs no walk.
    bool anyShown = false;
    for (int p = 0; p < model::kPanels; ++p)
        anyShown |= w.panels[p].visible && p != static_cast<int>(Panel::ledger) &&
                    p != static_cast<int>(Panel::clock);
    if (!anyShown) return std::nullopt;
    std::optional<Panel> front;
    model::forEachInStackingOrder(w, model::Order::topFirst, [&](const model::StackedBox& s) {
        // The walk is not cut short at the first hit, so once front is set the lower boxes are
        // passed over here.
        if (front || s.ref.layer != model::Layer::panel) return;
        const auto p = static_cast<Panel>(s.ref.index);
        if (!w.panel(p).visible) return;
        if (p == Panel::ledger || p == Panel::clock) return; // always there, nothing to press
        front = p;
    });
    return front;
}

std::vector<ControlId> tabStops(const model::World& w, Panel p) {
    std::vector<ControlId> stops;
    for (int k = 0; k < model::kControls; ++k) {
        const ui::Control& c = w.controls[k];
        const model::ControlState& shown = w.controlStates[k];
        if (c.panel != static_cast<int>(p) || !shown.visible || !shown.enabled) continue;
        if (c.kind == ui::Kind::button || c.kind == ui::Kind::entry)
            stops.push_back(static_cast<ControlId>(k));
    }
    // Stable, so controls at the very same place keep the order of their ids.
    std::stable_sort(stops.begin(), stops.end(), [&](ControlId a, ControlId b) {
        const render::Rect ra = w.widget(a).rect, rb = w.widget(b).rect;
        return place(ra.x, ra.y) < place(rb.x, rb.y);
    });
    return stops;
}

std::vector<int> carsInTabOrder(const model::World& w) {
    std::vector<int> cars;
    for (int i = 0; i < model::kCars; ++i) {
        const model::Look& car = w.car(i);
        if (car.visible && car.enabled && w.heading(i) != Heading::gone) cars.push_back(i);
    }
    std::sort(cars.begin(), cars.end(), [&](int a, int b) {
        return place(w.car(a).left, w.car(a).top) < place(w.car(b).left, w.car(b).top);
    });
    return cars;
}

std::optional<int> nextCar(const model::World& w, int from, bool back) {
    const std::vector<int> cars = carsInTabOrder(w);
    if (cars.empty()) return std::nullopt;
    const auto at = std::find(cars.begin(), cars.end(), from);
    if (at != cars.end()) {
        return cars[cycle(static_cast<size_t>(at - cars.begin()), cars.size(), back)];
    }
    // A car that has left the lot: the next one after where it stood.
    const bool known = from >= 0 && from < model::kCars;
    // An unknown car, such as -1, stands before the cars whose top is 0 or more: forward gives the
    // first of them, back finds none before it and wraps to the last.
    const auto here = known ? place(w.car(from).left, w.car(from).top) : place(-1, -1);
    if (back) {
        for (auto it = cars.rbegin(); it != cars.rend(); ++it)
            if (place(w.car(*it).left, w.car(*it).top) < here) return *it;
        return cars.back();
    }
    for (int c : cars)
        if (place(w.car(c).left, w.car(c).top) > here) return c;
    return cars.front();
}

} // namespace app
