#pragma once
// Setting up and dealing a business day.

#include "model/world.h"

namespace lot {

void startDay(model::World& w);
void dealCars(model::World& w);

} // namespace lot
