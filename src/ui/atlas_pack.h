#pragma once
// How a glyph atlas (the plain format in ui/atlas_fonts.h) is stored in its file. Deflate alone
// does poorly on the glyphs' coverage; a lossless WebP picture of them, their rows one under
// another as the predictor likes them, takes a sixth less room, and the game reads WebP already.
//
// The file, little-endian:
//   "TVGLYPHW", u32 size of the plain atlas, u32 size of the head, u32 size of the head deflated,
//   the head as one zlib stream: the plain atlas without its coverage bytes;
//   then per face, in the head's order: u16 strip count, then per strip u32 size and a lossless
//   WebP picture, grey (its green is read), as wide as the face's widest glyph (one pixel at the
//   least), holding the rows of its glyphs in glyph order, each row from the left, zero to its
//   right. A glyph goes to the next strip when it would take a strip past kStripRows rows, the
//   tallest picture WebP stores.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ui {

inline constexpr int kStripRows = 16383;

// One strip of a face's glyphs: one byte a pixel, `width` by `rows`.
struct GlyphStrip {
    int width = 0, rows = 0;
    std::vector<uint8_t> grey;
};

// The makers of the stored file's parts: a zlib stream of the bytes, and a lossless WebP picture
// of the strip; empty or nothing when they fail.
struct AtlasEncoders {
    std::function<std::vector<uint8_t>(std::span<const uint8_t>)> deflate;
    std::function<std::optional<std::vector<uint8_t>>(const GlyphStrip&)> webp;
};

// The plain atlas as it is stored; nothing with `error` set when it is malformed or an encoder
// fails.
std::optional<std::vector<uint8_t>> packAtlas(std::span<const uint8_t> plain,
                                              const AtlasEncoders& encode, std::string* error);

// Whether the bytes begin as a stored atlas does.
bool isPackedAtlas(std::span<const uint8_t> bytes);

// The plain atlas a stored one holds; nothing with `error` set when it is damaged.
std::optional<std::vector<uint8_t>> unpackAtlas(std::span<const uint8_t> stored,
                                                std::string* error);

} // namespace ui
