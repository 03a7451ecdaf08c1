#pragma once
// Setting up and dealing a business day.

#include "app/world.h"

namespace lot {

void startday(app::World& w);
void dealcars(app::World& w);

} // namespace lot
