#pragma once
// The drive step: one tick of the selected car.

#include "model/world.h"

namespace lot {

void driveStep(model::World& w);

} // namespace lot
