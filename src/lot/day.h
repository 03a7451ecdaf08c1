#pragma once
// Setting up and dealing a business day.

#include "model/rules.h"

namespace lot {

void startDay(model::Rules w);
void dealCars(model::Rules w);

} // namespace lot
