#pragma once
// The drive step: one tick of the selected car.

#include "model/rules.h"

namespace lot {

void driveStep(model::Rules w);

} // namespace lot
