#include "ledger/history.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace ledger {
void writehistory(app::World&) {}
} // namespace ledger
