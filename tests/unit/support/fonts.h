#pragma once
// The game's glyph atlas, read once from the source tree's assets.

#include "ui/atlas_fonts.h"

namespace testing_support {

// A copy shares the atlas and keeps text caches of its own.
ui::AtlasFonts gameFonts();

} // namespace testing_support
