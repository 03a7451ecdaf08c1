#pragma once
// Which fonts the glyph atlas holds and how it is made from the font renderer.

#include <cstdint>
#include <string>
#include <vector>

#include "render/bitmap.h"
#include "sdl_fonts.h"
#include "ui/fonts.h"

namespace fontatlas {

constexpr int kScales = render::kScales;

// The fonts the game draws at 1x: the layout's, and those a run of every scenario asked for,
// one per line of `usedFile` ("family|pixels|bold|italic"). Empty with `error` set when the
// file cannot be read.
std::vector<ui::FontKey> gameFonts(const std::string& usedFile, std::string* error);

// Every size a scale-k frame draws a 1x font at: k times its pixels, and up to k - 1 pixels
// less, where a line is drawn smaller to stay within k times its 1x width.
std::vector<ui::FontKey> fontsAtScale(const std::vector<ui::FontKey>& base, int k);

// The characters the atlas holds besides the missing-character glyph: printable ASCII and
// Latin-1, which covers every text of the game.
std::vector<char32_t> atlasCharacters();

// The atlas bytes for `fonts`, each glyph as the renderer draws it alone. Empty with `error`
// set when the renderer draws something the atlas cannot hold.
std::vector<uint8_t> buildAtlas(SdlFonts& renderer, const std::vector<ui::FontKey>& fonts,
                                std::string* error);

// The atlas as the game stores it (ui/atlas_pack.h): its head deflated as strongly as zlib can
// and its glyphs as lossless WebP pictures made by cwebp. Empty with `error` set when that fails.
std::vector<uint8_t> packAtlas(const std::vector<uint8_t>& plain, std::string* error);

// The plain atlas of a file as stored, packed or not; empty when it is neither.
std::vector<uint8_t> unpackAtlas(const std::vector<uint8_t>& stored);

// Where the scale-k atlas lies below the assets folder.
std::string atlasPath(int k);

} // namespace fontatlas
