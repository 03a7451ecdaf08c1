#pragma once
// Pictures handed to SDL (the window's icon).

#include "render/bitmap.h"

struct SDL_Surface;

namespace platform {

// A new 24-bit SDL surface holding a copy of the picture; the caller frees it.
SDL_Surface* makeSurface(const render::Bitmap& bmp);

} // namespace platform
