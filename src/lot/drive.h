#pragma once
// The drive step: one tick of the selected car, and where a collision on the lot is found and
// charged.

#include "model/rules.h"

namespace lot {

void driveStep(model::Rules w);
// The arrow let go of: the car stops, and a collision with another car of the lot that the drive
// step found is charged now.
void releaseArrow(model::Rules w);
// No collision is shown or waits for the release any more: the day is set up afresh, or its
// play stops.
void dropHeldCollision(model::Rules w);

} // namespace lot
