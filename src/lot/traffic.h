#pragma once
// Street traffic and its resume watcher.

#include "app/world.h"

namespace lot {

void tmrtrafk_Timer(app::World& w);
void tmrresume_Timer(app::World& w);

} // namespace lot
