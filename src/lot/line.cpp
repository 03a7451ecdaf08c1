#include "lot/line.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace lot {
void tmrdeliver_Timer(app::World&) {}
void tmrduration_Timer(app::World&) {}
void tmrposes_Timer(app::World&) {}
void piccust_Click(app::World&, int) {}
} // namespace lot
