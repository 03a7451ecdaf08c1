#pragma once
// The window's load handler: the first picture of the lot, before any timer or click.

#include "app/world.h"

namespace app {

void form_Load(World& w);

} // namespace app
