#pragma once
// Street traffic and its resume watcher.

#include "model/rules.h"

namespace lot {

void streetTrafficStep(model::Rules w);
void watchTrafficResume(model::Rules w);

} // namespace lot
