#pragma once
// Street traffic and its resume watcher.

#include "model/world.h"

namespace lot {

void streetTrafficStep(model::World& w);
void watchTrafficResume(model::World& w);

} // namespace lot
