#pragma once
// Buying insurance coverage, and the new-location panel.

#include "app/world.h"

namespace panels {

void cmdlocationok_Click(app::World& w);
void cmdcoverageok_Click(app::World& w);

} // namespace panels
