#pragma once
// Where Tab goes: through the cars still on the lot, or through the buttons of the panel in
// front, each in a fixed order.

#include <cstddef>
#include <optional>
#include <vector>

#include "app/world.h"

namespace app {

// The place after `i` of `n` places (before it with `back`), round the end: the step of Tab
// over the cars and over a panel's controls.
std::size_t cycle(std::size_t i, std::size_t n, bool back);

// The panel that takes the keys: the rules screen while it shows, otherwise the topmost of
// the day's panels (notice, closure, new location, coverage, day menu) that shows; none while
// the field is in play.
std::optional<model::Panel> panelInFront(const model::World& w);

// The controls of a panel that Tab stops at: its visible, enabled buttons and text entry,
// row by row from the top and left to right in a row.
std::vector<model::ControlId> tabStops(const model::World& w, model::Panel p);

// The cars a click could choose now (shown, enabled, not gone), row by row from the top and
// left to right in a row. Cars in a row cannot pass one another, so the order stays fixed as
// they drive along it; a car turned up the road comes first until it leaves the lot.
std::vector<int> carsInTabOrder(const model::World& w);

// The car after `from` in that order (before it with `back`), round the end; `from` need not
// be in the list. None when no car can be chosen.
std::optional<int> nextCar(const model::World& w, int from, bool back);

} // namespace app
