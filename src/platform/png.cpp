/*
 * Pictures pass between files and the game's bitmaps through SDL surfaces of 24-bit RGB, three
 * bytes a pixel. Loading converts whatever format the file had, then copies the pixels out; saving
 * goes the other way through makeSurface. Each function frees the surfaces it made on every way
 * out, except the one makeSurface hands to its caller.
 */
#include "platform/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace platform {

std::optional<render::Bitmap> loadPicture(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return std::nullopt;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    if (!rgb) return std::nullopt;
    // A picture whose pixels cannot be read is as unreadable as one that is not there; the
    // catalogue names it.
    if (SDL_LockSurface(rgb) != 0) {
        SDL_FreeSurface(rgb);
        return std::nullopt;
    }
    render::Bitmap bmp(rgb->w, rgb->h);
    // Rows are copied one at a time because SDL may pad them: 5 pixels fill 15 bytes, but the
    // pitch is then 16.
    for (int y = 0; y < rgb->h; ++y)
        std::memcpy(bmp.row(y), static_cast<const uint8_t*>(rgb->pixels) + y * rgb->pitch,
                    static_cast<size_t>(rgb->w) * 3);
    SDL_UnlockSurface(rgb);
    SDL_FreeSurface(rgb);
    return bmp;
}

SDL_Surface* makeSurface(const render::Bitmap& bmp) {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, bmp.width(), bmp.height(), 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return nullptr;
    for (int y = 0; y < bmp.height(); ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, bmp.row(y),
                    static_cast<size_t>(bmp.width()) * 3);
    return s;
}

bool savePng(const std::string& path, const render::Bitmap& bmp) {
    SDL_Surface* s = makeSurface(bmp);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace platform
