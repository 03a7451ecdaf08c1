#pragma once
// Selecting a car and steering it with the arrows.

#include "app/world.h"

namespace lot {

void piccar_Click(app::World& w, int i);
// index: 0 the left-right arrow, 1 the up arrow; button: 1 left, 2 right, 4 middle.
void imgdirect_MouseDown(app::World& w, int index, int button);
void imgdirect_MouseUp(app::World& w, int index, int button);

} // namespace lot
