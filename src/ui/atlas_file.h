#pragma once
// Reads the glyph atlas from the assets folder: glyphs-1x.atlas to glyphs-4x.atlas, one per
// scale, each holding the sizes a frame at that scale draws.

#include <string>

#include "ui/atlas_fonts.h"

namespace ui {

// Loads the 1x atlas file of `assetDir` into `fonts` and leaves the larger scales' files to be
// read the first time one of their fonts is asked for. False with `error` set when the 1x file is
// missing or malformed; a larger scale's file that is damaged is told on standard error when it
// is read, and that scale's text comes from the nearest sizes. When TOVRIN_FONT_LOG names a
// file, every font the game then asks for is appended to it once ("family|pixels|bold|italic",
// and "|missing" for one the atlas lacks), which is how the atlas's list of fonts is collected.
bool loadAtlasFiles(AtlasFonts& fonts, const std::string& assetDir, std::string* error);

} // namespace ui
