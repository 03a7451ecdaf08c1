#pragma once
// Start-up: the first picture of the lot, before any timer or click.

#include "app/world.h"

namespace app {

void startUp(model::World& w);

} // namespace app
