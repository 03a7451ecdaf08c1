#pragma once
// The business history file.

#include "app/world.h"

namespace ledger {

void writehistory(app::World& w);

} // namespace ledger
