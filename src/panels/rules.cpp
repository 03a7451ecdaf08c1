#include "panels/rules.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace panels {
const std::string& rulesText() { static const std::string text; return text; }
void imgrules_Click(app::World&) {}
void cmdexitrules_Click(app::World&) {}
void cmdbestviewed_Click(app::World& w) { app::showPanel(w, app::Panel::picbestviewed, false); }
} // namespace panels
