#pragma once
// Reading and writing PNG pictures.

#include <optional>
#include <string>

#include "render/bitmap.h"

struct SDL_Surface;

namespace platform {

// A new 24-bit SDL surface holding a copy of the picture; the caller frees it.
SDL_Surface* makeSurface(const render::Bitmap& bmp);

// The picture as 24-bit RGB, or nothing when the file is missing or unreadable.
std::optional<render::Bitmap> loadPicture(const std::string& path);
bool savePng(const std::string& path, const render::Bitmap& bmp);

} // namespace platform
