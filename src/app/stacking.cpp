/*
 * Resolves box references into a World's boxes and figures, and walks boxes and controls front to
 * back or back to front. The walk over boxes follows one fixed table whose row number is a box's
 * depth, so moving a row changes what hides what. Controls have no such table: their kind gives a
 * rank, and each rank takes one pass over the controls.
 */
#include "app/stacking.h"

#include <utility>

#include <array>

namespace model {

namespace {

constexpr int panel(Panel p) {
    return static_cast<int>(p);
}

// clang-format off
constexpr std::array<BoxRef, kBoxes> kStacking{{
    {Layer::panel, panel(Panel::rules)},
    {Layer::panel, panel(Panel::notice)},  {Layer::panel, panel(Panel::bankruptcy)},
    {Layer::panel, panel(Panel::newLocation)}, {Layer::panel, panel(Panel::coverage)},
    {Layer::panel, panel(Panel::dayMenu)}, {Layer::panel, panel(Panel::ledger)},
    {Layer::bus, 0},                       {Layer::panel, panel(Panel::clock)},
    {Layer::car, 1},        {Layer::car, 11},       {Layer::car, 10},      {Layer::car, 9},
    {Layer::car, 8},        {Layer::car, 7},        {Layer::car, 6},       {Layer::car, 5},
    {Layer::car, 4},        {Layer::car, 3},        {Layer::car, 2},       {Layer::car, 0},
    {Layer::customer, 0},   {Layer::customer, 1},   {Layer::customer, 2},  {Layer::customer, 3},
    {Layer::customer, 4},   {Layer::customer, 5},   {Layer::customer, 6},  {Layer::customer, 7},
    {Layer::customer, 8},   {Layer::customer, 9},   {Layer::customer, 10}, {Layer::customer, 11},
    {Layer::police, 0},
    {Layer::field, 0},
}};
// clang-format on

// Inside a panel, controls of a higher rank lie nearer the player.
int rankInPanel(const ui::Control& c) {
    switch (c.kind) {
    case ui::Kind::label:
        return 0;
    case ui::Kind::textview:
        return 1;
    case ui::Kind::entry:
        return 2;
    case ui::Kind::button:
        return 3;
    case ui::Kind::hotspot:
        return 4;
    }
    // A kind not listed above ranks with the labels, at the bottom.
    return 0;
}
// One more than the highest rank above; a control ranked at or past this would never be visited.
constexpr int kRanks = 5;

} // namespace

// The index goes into the arrays as it comes, so the caller keeps it in range; bus, police and
// field ignore it.
const render::Box& boxOf(const World& w, BoxRef ref) {
    switch (ref.layer) {
    case Layer::panel:
        return w.panels[ref.index];
    case Layer::car:
        return w.field.cars[ref.index];
    case Layer::customer:
        return w.field.customers[ref.index];
    case Layer::bus:
        return w.field.bus;
    case Layer::police:
        return w.field.policeman;
    case Layer::field:
        return w.field.playField;
    }
    return w.field.playField; // unreachable: every layer is listed above
}

const Look* lookOf(const World& w, BoxRef ref) {
    switch (ref.layer) {
    case Layer::car:
        return &w.car(ref.index);
    case Layer::customer:
        return &w.customer(ref.index);
    case Layer::bus:
        return &w.stage.bus;
    case Layer::police:
        return &w.stage.policeman;
    case Layer::panel:
    case Layer::field:
        break;
    }
    return nullptr;
}

// The as_const picks the const overload; without it this function would call itself without end.
// Casting const away is sound because w came in non-const.
Look* lookOf(World& w, BoxRef ref) {
    return const_cast<Look*>(lookOf(std::as_const(w), ref));
}

render::Box& boxOf(World& w, BoxRef ref) {
    return const_cast<render::Box&>(boxOf(static_cast<const World&>(w), ref));
}

void forEachInStackingOrder(const World& w, Order order,
                            const std::function<void(const StackedBox&)>& visit) {
    for (int n = 0; n < kBoxes; ++n) {
        // For bottomFirst, n = 0 gives kBoxes - 1, the play field's row, and the last n gives 0,
        // the rules panel.
        const int depth = order == Order::topFirst ? n : kBoxes - 1 - n;
        const BoxRef ref = kStacking[depth];
        visit({ref, boxOf(w, ref), depth});
    }
}

void forEachControlInStackingOrder(
    const World& w, int panel, Order order,
    const std::function<void(ControlId, const ui::Control&)>& visit) {
    for (int n = 0; n < kRanks; ++n) {
        // With five ranks, topFirst starts at 4, the hot spots, and bottomFirst at 0, the labels.
        const int rank = order == Order::topFirst ? kRanks - 1 - n : n;
        for (int k = 0; k < kControls; ++k) {
            const ui::Control& c = w.controls[k];
            if (c.panel == panel && rankInPanel(c) == rank) visit(static_cast<ControlId>(k), c);
        }
    }
}

} // namespace model
