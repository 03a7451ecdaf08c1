#pragma once
// Buying insurance coverage, and the new-location panel.

#include "model/world.h"

namespace panels {

void acceptNewLocation(model::World& w);
void buyCoverage(model::World& w);

} // namespace panels
