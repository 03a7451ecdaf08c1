#include "lot/steering.h"

// Not built yet: the handlers below do nothing until their rules are written.
namespace lot {
void piccar_Click(app::World&, int) {}
void imgdirect_MouseDown(app::World&, int, int) {}
void imgdirect_MouseUp(app::World&, int, int) {}
} // namespace lot
