#include "lot/drive.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace lot {
void tmrdrive_Timer(app::World&) {}
} // namespace lot
