#pragma once
// Buying insurance coverage, and the new-location panel.

#include "model/rules.h"

namespace panels {

void acceptNewLocation(model::Rules w);
void buyCoverage(model::Rules w);

} // namespace panels
