#include "ledger/ledger.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace ledger {
void applyevent(app::World&) {}
} // namespace ledger
