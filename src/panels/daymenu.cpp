#include "panels/daymenu.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace panels {
void imgquitgame_Click(app::World&) {}
void cmdnewday_Click(app::World&) {}
void cmdnewbus_Click(app::World&) {}
void cmdquitday_Click(app::World& w) { app::requestQuit(w); }
void cmdbankruptok_Click(app::World& w) { app::requestQuit(w); }
} // namespace panels
