#pragma once
// The drive step: one tick of the selected car.

#include "app/world.h"

namespace lot {

void tmrdrive_Timer(app::World& w);

} // namespace lot
