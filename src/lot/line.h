#pragma once
// The customer line: delivery, the wait clock, pose flips and customer clicks.

#include "model/world.h"

namespace lot {

void deliveryStep(model::World& w);
void waitClockStep(model::World& w);
void flipPoses(model::World& w);
void askCustomer(model::World& w, int i);

} // namespace lot
