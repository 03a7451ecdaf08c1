#include "panels/coverage.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace panels {
void cmdlocationok_Click(app::World&) {}
void cmdcoverageok_Click(app::World&) {}
} // namespace panels
