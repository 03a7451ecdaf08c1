#pragma once
// The whole game as one JSON object: what tovrin-script's `dump` prints and what a recorded
// session checks at its end (tools/tovrin-script/README.md lists the keys).

#include "app/json.h"
#include "app/world.h"

namespace app {

Json dump(const model::World& w);

} // namespace app
