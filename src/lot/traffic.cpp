#include "lot/traffic.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace lot {
void tmrtrafk_Timer(app::World&) {}
void tmrresume_Timer(app::World&) {}
} // namespace lot
