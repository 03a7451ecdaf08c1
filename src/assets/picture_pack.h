#pragma once
// The pictures of one scale held in one file as lossless WebP pictures: the page fetches one
// file a scale instead of sixty, and WebP's lossless coding keeps the pixels exactly in less
// room than PNG does.
//
// The file, little-endian: "TVPICS1" and a zero byte, u16 count, then per entry its name (u8
// length, the bytes) and u32 size; then the entries' WebP bytes in the same order. An entry
// named "a.png+b.png+..." holds those pictures, all of one size, side by side from the left
// (assets::loadSprites parts them). The 1x archive also holds the window's icon with its alpha,
// "window-icon.png".

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/bitmap.h"

namespace assets {

// The archive of scale k in the asset folder: "pictures-2x.pack".
std::string packFile(int k);

struct PackedPicture {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

// The pictures an archive holds, pointing into `bytes`; nothing when it is not a whole archive.
std::optional<std::vector<PackedPicture>> unpack(std::span<const unsigned char> bytes);

// An archive of the given (name, picture bytes) pairs, as tools/art writes it.
std::string pack(const std::vector<std::pair<std::string, std::string>>& pictures);

// The picture held in WebP bytes as 24-bit RGB, or nothing when they are not a WebP picture.
std::optional<render::Bitmap> decodeWebp(std::span<const unsigned char> bytes);

// A picture with its alpha: four bytes a pixel, straight (not premultiplied) RGBA, row-major.
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

// The picture held in WebP bytes with its alpha, or nothing when they are not a WebP picture.
std::optional<RgbaPicture> decodeWebpRgba(std::span<const unsigned char> bytes);

// The picture turned left to right.
render::Bitmap mirrored(const render::Bitmap& bmp);

} // namespace assets
