#pragma once
// The boxes of the window and the order in which they hide one another: the one walk that hit
// testing, painting and the keyboard focus share, so they cannot disagree about what is on top.

#include <functional>

#include "app/world.h"

namespace model {

// What kind of box a reference names; `index` picks the panel, car or customer.
enum class Layer { panel, car, customer, bus, police, field };
struct BoxRef {
    Layer layer = Layer::field;
    int index = 0;
    friend bool operator==(BoxRef, BoxRef) = default;
};

const render::Box& boxOf(const World& w, BoxRef ref);
render::Box& boxOf(World& w, BoxRef ref);
// Where the figure the box shows stands in the Play; none for a panel or the play field.
Look* lookOf(World& w, BoxRef ref);
const Look* lookOf(const World& w, BoxRef ref);

// Every box: the rules screen, the panels, the bus, the cars, the customers, the policeman and
// the play field under them all.
inline constexpr int kBoxes = kPanels + 2 + kCars + kCustomers + 1;

// A box as the walk meets it; `depth` is its place from the top (0 for the topmost), the same
// whichever way the walk goes.
struct StackedBox {
    BoxRef ref;
    const render::Box& box;
    int depth;
};

enum class Order { topFirst, bottomFirst };

// Calls `visit` for every box, visible or not, in stacking order: topmost first (hit testing)
// or bottommost first (painting). The rules screen lies over everything, the play field with
// its hot spots under everything.
void forEachInStackingOrder(const World& w, Order order,
                            const std::function<void(const StackedBox&)>& visit);

// Calls `visit` for every control on a panel (`panel` -1: the hot spots on the play field),
// visible or not, in the order they hide one another there: buttons and text boxes lie above
// labels, and the rules screen's button above its text box. Controls of one rank do not
// overlap; they come in the layout's order either way.
void forEachControlInStackingOrder(const World& w, int panel, Order order,
                                   const std::function<void(ControlId, const ui::Control&)>& visit);

} // namespace model
