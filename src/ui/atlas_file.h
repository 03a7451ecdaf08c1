#pragma once
// Reads the glyph atlas from the assets folder: glyphs-1x.atlas to glyphs-4x.atlas, one per
// scale, each holding the sizes a frame at that scale draws.

#include <string>

#include "ui/atlas_fonts.h"

namespace ui {

// Loads every scale's atlas file found in `assetDir` into `fonts`. False with `error` set when
// the 1x file is missing or any file is malformed. When TOVRIN_FONT_LOG names a file, every font
// the game then asks for is appended to it once ("family|pixels|bold|italic", and "|missing"
// for one the atlas lacks), which is how the atlas's list of fonts is collected.
bool loadAtlasFiles(AtlasFonts& fonts, const std::string& assetDir, std::string* error);

} // namespace ui
