#pragma once
// PNG pictures read and written by the game's own code (stb_image), so the headless driver, the
// tests and the page decode exactly the same pixels as the window and need no SDL.

#include <cstddef>
#include <optional>
#include <string>

#include "render/bitmap.h"

namespace assets {

// The picture held in PNG bytes as 24-bit RGB (an alpha channel is dropped, a palette or grey
// picture expanded), or nothing when the bytes are not a PNG picture.
std::optional<render::Bitmap> decodePng(const unsigned char* bytes, std::size_t size);

// The picture in the file at `path`, or nothing when it is missing or unreadable.
std::optional<render::Bitmap> loadPng(const std::string& path);

// The picture as the bytes of a 24-bit PNG file; nothing for an empty picture, which PNG lacks.
std::optional<std::string> encodePng(const render::Bitmap& bmp);

// Writes the picture as a 24-bit PNG file; false when it could not be written.
bool savePng(const std::string& path, const render::Bitmap& bmp);

} // namespace assets
