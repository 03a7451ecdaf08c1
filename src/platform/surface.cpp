/*
 * Copies a bitmap into a new SDL surface one row at a time, since SDL may pad its rows beyond
 * three bytes a pixel.
 */
#include "platform/surface.h"

#include <SDL.h>

#include <cstring>

namespace platform {

SDL_Surface* makeSurface(const render::Bitmap& bmp) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, bmp.width(), bmp.height(), 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return nullptr;
    for (int y = 0; y < bmp.height(); ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, bmp.row(y),
                    static_cast<size_t>(bmp.width()) * 3);
    return s;
}

} // namespace platform
