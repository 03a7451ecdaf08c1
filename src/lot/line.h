#pragma once
// The customer line: delivery, the wait clock, pose flips and customer clicks.

#include "app/world.h"

namespace lot {

void tmrdeliver_Timer(app::World& w);
void tmrduration_Timer(app::World& w);
void tmrposes_Timer(app::World& w);
void piccust_Click(app::World& w, int i);

} // namespace lot
