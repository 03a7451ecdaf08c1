#pragma once
// The rules screen and the start-up display notice.

#include <string>

#include "app/world.h"

namespace panels {

// The rules text, 48 lines each ending in CR LF.
const std::string& rulesText();

void imgrules_Click(app::World& w);
void cmdexitrules_Click(app::World& w);
void cmdbestviewed_Click(app::World& w);

} // namespace panels
