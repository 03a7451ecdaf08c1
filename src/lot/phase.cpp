#include "lot/phase.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace lot {
void tmrmisc_Timer(app::World&) {}
void policestop(app::World&) {}
void stopday(app::World&) {}
} // namespace lot
