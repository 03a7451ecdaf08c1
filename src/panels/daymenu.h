#pragma once
// The day menu and the bankruptcy panel.

#include "app/world.h"

namespace panels {

void imgquitgame_Click(app::World& w);
void cmdnewday_Click(app::World& w);
void cmdnewbus_Click(app::World& w);
void cmdquitday_Click(app::World& w);
void cmdbankruptok_Click(app::World& w);

} // namespace panels
