#pragma once
// The page's text: the game's glyph atlas, from the atlas files the page fetched.

#include <string>

#include "ui/atlas_fonts.h"

namespace web {

// Where the page fetches the atlas of scale k from: assets/glyphs-Kx.atlas.
std::string atlasPath(int k);

// Adds the atlas of scale k, which the page fetched (web::addFile), to `fonts`. False with
// `error` set when the page has not fetched it or its bytes are malformed.
bool addAtlas(ui::AtlasFonts& fonts, int k, std::string* error);

} // namespace web
