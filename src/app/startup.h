#pragma once
// Start-up: the first picture of the lot, before any timer or click.

#include "model/world.h"

namespace app {

void startUp(model::World& w);

} // namespace app
