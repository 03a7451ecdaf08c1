#include "lot/day.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace lot {
void startday(app::World&) {}
void dealcars(app::World&) {}
} // namespace lot
