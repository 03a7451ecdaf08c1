#pragma once
// The customer line: delivery, the wait clock, pose flips and customer clicks.

#include "model/rules.h"

namespace lot {

void deliveryStep(model::Rules w);
void waitClockStep(model::Rules w);
void flipPoses(model::Rules w);
void askCustomer(model::Rules w, int i);

} // namespace lot
