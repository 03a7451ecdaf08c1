#pragma once
// The phase timer: faces, the policeman and the end-of-day bus.

#include "app/world.h"

namespace lot {

void tmrmisc_Timer(app::World& w);
void policestop(app::World& w);
void stopday(app::World& w);

} // namespace lot
