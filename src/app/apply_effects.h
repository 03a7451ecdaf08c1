#pragma once
// The scene: the one place where what the rules decided is drawn into the boxes, played, beeped,
// shown and written.

#include "app/world.h"

namespace app {

// Carries out every effect the rules have given so far, in order, and forgets them: the files
// the rules asked for are read and written through the storage here, and the answers handed
// back to the rules (whose own effects are carried out after).
void applyEffects(model::World& w);
// Carries out the effects, then brings every box and widget in line with the Play: where each
// figure stands and shows, which panels show, every control's text, showing and enabling.
void showPlay(model::World& w);

} // namespace app
