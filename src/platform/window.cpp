#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/game.h"
#include "platform/display.h"
#include "platform/surface.h"

namespace platform {

namespace {

constexpr SDL_Color kTeal{0, 192, 192, 255};

// The largest whole scale whose field fits 90 % of the desktop, for a window that leaves room
// for the desktop's own panels.
SDL_Point windowedSize() {
    SDL_DisplayMode mode{};
    int k = 1;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        k = std::max(
            1, std::min(mode.w * 9 / 10 / render::kFieldW, mode.h * 9 / 10 / render::kFieldH));
    return {render::kFieldW * k, render::kFieldH * k};
}

// The frame is drawn by the processor and shown from the window's own surface, a rectangle at a
// time: a frame changes in a few small places, and X shows just those for less than any renderer
// presents the whole window, without loading an OpenGL library (Mesa's brings LLVM, tens of
// megabytes). A player who names a renderer in SDL_RENDER_DRIVER gets that renderer instead.
bool rendererAsked() {
    const char* name = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return name && *name && std::strcmp(name, "software") != 0;
}

SDL_Rect sdlRect(render::Rect r) {
    return {r.x, r.y, r.w, r.h};
}

} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool surface = false; // drawing into the window's own surface, which keeps what it shows
    int textureScale = 0; // the scale the frame is drawn at: the texture is 640 x 480 times it
    render::Placement place;
    int outW = 0, outH = 0; // the window in real pixels
    int winW = 1, winH = 1; // the window in the coordinates of mouse events
    bool whole = true;      // the next show draws the whole window
    SDL_Point windowed{};   // the size of the window when it leaves full screen
    int warnedScale = 0;    // the art of this scale is missing and was reported
    bool warnedSdl = false; // a failure of SDL to take the picture was reported
    app::Screen screen;

    ~Impl() { dropRenderer(); }

    void dropRenderer() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        texture = nullptr;
        renderer = nullptr;
        textureScale = 0;
    }

    bool makeRenderer() {
        dropRenderer();
        if (!surface) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
            if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
            surface = renderer == nullptr;
        }
        if (surface) {
            if (SDL_Surface* s = SDL_GetWindowSurface(window))
                renderer = SDL_CreateSoftwareRenderer(s);
        }
        measure();
        return renderer != nullptr;
    }

    void measure() {
        SDL_GetWindowSize(window, &winW, &winH);
        winW = std::max(1, winW);
        winH = std::max(1, winH);
        if (!renderer || SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) {
            outW = winW;
            outH = winH;
        }
        place = render::placeField(outW, outH);
        whole = true;
    }

    // The window changed size: a surface is made anew for the new size.
    void resized() {
        if (surface)
            makeRenderer();
        else
            measure();
    }

    void toggleFullScreen() {
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) {
            SDL_SetWindowFullscreen(window, 0);
            // Said again: a window made full screen at start-up has not told the window
            // manager its least size yet.
            SDL_SetWindowMinimumSize(window, render::kFieldW, render::kFieldH);
            SDL_SetWindowSize(window, windowed.x, windowed.y);
            SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        } else {
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        }
        resized();
    }

    // The art of the largest scale up to the field's that can be had: above 4x (or without the
    // art of a scale) the renderer magnifies the frame, smoothly.
    const render::Sprites* artFor(assets::Catalogue& art, int& scale) {
        for (scale = std::min(place.k, assets::kArtScales); scale >= 1; --scale) {
            if (const render::Sprites* sp = art.sprites(scale)) return sp;
            if (warnedScale != scale) {
                std::fprintf(stderr, "tovrin: %s\n", art.error(scale).c_str());
                warnedScale = scale;
            }
        }
        return nullptr;
    }

    // SDL's reason, the first time it refuses something: a refusal that repeats at every
    // frame would fill the terminal.
    Shown refused(const char* what) {
        if (!warnedSdl) std::fprintf(stderr, "tovrin: cannot %s: %s\n", what, SDL_GetError());
        warnedSdl = true;
        whole = true;
        return Shown::failed;
    }

    // Converts the rectangles of the frame (at the window's scale) into the window's surface and
    // shows them; the whole window, teal around the field, when `whole`.
    Shown showDirect(const std::vector<render::Rect>& changed) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        if (!s) return refused("reach the window's surface");
        if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return refused("lock the window's surface");
        const render::Bitmap& frame = screen.frame();
        const SDL_Rect bounds{0, 0, s->w, s->h};
        std::vector<SDL_Rect> shown;
        bool copied = true;
        const auto copy = [&](render::Rect r) {
            const render::Rect at = render::atScale(r, place.k);
            SDL_Rect dst{place.x + at.x, place.y + at.y, at.w, at.h};
            if (!SDL_IntersectRect(&dst, &bounds, &dst)) return;
            const int fx = dst.x - place.x, fy = dst.y - place.y; // in the frame
            copied = copied &&
                     SDL_ConvertPixels(dst.w, dst.h, SDL_PIXELFORMAT_RGB24, frame.row(fy) + fx * 3,
                                       frame.width() * 3, s->format->format,
                                       static_cast<uint8_t*>(s->pixels) + dst.y * s->pitch +
                                           dst.x * s->format->BytesPerPixel,
                                       s->pitch) == 0;
            shown.push_back(dst);
        };
        if (whole) {
            SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, kTeal.r, kTeal.g, kTeal.b));
            copy({0, 0, render::kFieldW, render::kFieldH});
        } else {
            for (const render::Rect& r : changed)
                copy(r);
        }
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        // The surface lacks what changed: the next show draws the whole frame again.
        if (!copied) return refused("copy the frame into the window's surface");
        if (whole)
            SDL_UpdateWindowSurface(window);
        else if (!shown.empty())
            SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
        whole = false;
        return Shown::picture;
    }

    Shown show(const app::Game& game, assets::Catalogue& art) {
        if (!renderer) return refused("draw without a renderer");
        int d = 1;
        const render::Sprites* sp = artFor(art, d);
        if (!sp) return Shown::artMissing;
        // At the window's own scale the frame goes straight into the window's surface; a texture
        // is needed only to magnify it, or for a renderer of the player's choosing.
        const bool direct = surface && place.k == d;
        if (direct && texture) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
            textureScale = 0;
        } else if (!direct && (d != textureScale || !texture)) {
            if (texture) SDL_DestroyTexture(texture);
            texture =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                  render::kFieldW * d, render::kFieldH * d);
            if (!texture) return refused("make the field's texture");
            SDL_SetTextureScaleMode(texture,
                                    place.k > d ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            textureScale = d;
            whole = true;
        }
        if (whole) screen.invalidate();
        const std::vector<render::Rect>& changed = screen.draw(game, d, *sp);
        if (changed.empty() && !whole) return Shown::nothingChanged;
        if (direct) return showDirect(changed);
        const render::Bitmap& frame = screen.frame();
        for (const render::Rect& r : changed) {
            const SDL_Rect at = sdlRect(render::atScale(r, d));
            if (SDL_UpdateTexture(texture, &at, frame.row(at.y) + at.x * 3, frame.width() * 3) !=
                0) {
                // The texture lacks what changed: the next show draws the whole frame again.
                return refused("update the field's texture");
            }
        }
        const int k = place.k;
        const SDL_Rect field{place.x, place.y, render::kFieldW * k, render::kFieldH * k};
        SDL_SetRenderDrawColor(renderer, kTeal.r, kTeal.g, kTeal.b, kTeal.a);
        if (!surface || whole) {
            // The whole window: a renderer of its own may have lost the last picture.
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, &field);
            if (surface) {
                SDL_RenderFlush(renderer);
                SDL_UpdateWindowSurface(window);
            } else {
                SDL_RenderPresent(renderer);
            }
        } else {
            // The surface keeps the rest: copy and show just the changed rectangles (with a pixel
            // more all round when the renderer smooths the magnified frame).
            const int margin = k > d ? k : 0;
            std::vector<SDL_Rect> shown;
            for (const render::Rect& r : changed) {
                const render::Rect out = render::atScale(r, k);
                SDL_Rect dst{place.x + out.x - margin, place.y + out.y - margin, out.w + 2 * margin,
                             out.h + 2 * margin};
                const SDL_Rect bounds{0, 0, outW, outH};
                if (!SDL_IntersectRect(&dst, &bounds, &dst)) continue;
                SDL_RenderSetClipRect(renderer, &dst);
                SDL_RenderCopy(renderer, texture, nullptr, &field);
                shown.push_back(dst);
            }
            SDL_RenderSetClipRect(renderer, nullptr);
            SDL_RenderFlush(renderer);
            if (!shown.empty())
                SDL_UpdateWindowSurfaceRects(window, shown.data(), static_cast<int>(shown.size()));
        }
        whole = false;
        return Shown::picture;
    }
};

Window::Window(bool windowed, const render::Bitmap& icon, int width, int height)
    : impl_(std::make_unique<Impl>()) {
    Impl& w = *impl_;
    // A size kept from another screen (or written by hand) is brought inside this one.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_DisplayMode desktop{};
        usable = SDL_GetDesktopDisplayMode(0, &desktop) == 0 ? SDL_Rect{0, 0, desktop.w, desktop.h}
                                                             : SDL_Rect{};
    }
    const SDL_Point fallback = windowedSize();
    const Size fitted = fitWindow({width, height}, {usable.w, usable.h}, {fallback.x, fallback.y});
    w.windowed = {fitted.w, fitted.h};
    SDL_DisplayMode mode{};
    SDL_GetDesktopDisplayMode(0, &mode);
    const SDL_Point size = windowed ? w.windowed
                                    : SDL_Point{mode.w > 0 ? mode.w : render::kFieldW,
                                                mode.h > 0 ? mode.h : render::kFieldH};
    // The window's surface in X's shared memory; SDL would otherwise keep it in a texture of a
    // renderer of its own, and load OpenGL for that.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w.surface = !rendererAsked();
    // Hidden until the renderer is made: a renderer on OpenGL makes SDL put a new window in place
    // of the first, and a close request sent to a window seen in that moment would be lost.
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
    if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w.window = SDL_CreateWindow("Tovrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x,
                                size.y, flags);
    if (!w.window || !w.makeRenderer()) {
        error_ = SDL_GetError();
        return;
    }
    SDL_ShowWindow(w.window);
    w.measure();
    // A window smaller than the field at 1x would cut its edges off, RULES and QUIT among them.
    SDL_SetWindowMinimumSize(w.window, render::kFieldW, render::kFieldH);
    if (SDL_Surface* s = makeSurface(icon)) {
        SDL_SetWindowIcon(w.window, s);
        SDL_FreeSurface(s);
    }
}

void Window::setIcon(const assets::RgbaPicture& icon) {
    if (!impl_->window) return;
    // RGBA32 is the bytes R, G, B, A in memory on every machine, as the picture holds them.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(icon.rgba.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(impl_->window, s);
    SDL_FreeSurface(s);
}

Window::~Window() {
    if (impl_->window) {
        impl_->dropRenderer();
        SDL_DestroyWindow(impl_->window);
    }
}

bool Window::ok() const {
    return impl_->renderer != nullptr;
}

bool Window::handle(const SDL_Event& ev) {
    Impl& w = *impl_;
    if (ev.type == SDL_WINDOWEVENT) {
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            w.resized();
        else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED)
            w.whole = true;
        return false;
    }
    if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
        (ev.key.keysym.sym == SDLK_F11 ||
         (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
        w.toggleFullScreen();
        return true;
    }
    return false;
}

render::Point Window::toField(int x, int y) const {
    const Impl& w = *impl_;
    // Mouse events come in window coordinates, which are fewer than the real pixels on a
    // high-density screen.
    const int px = static_cast<int>(static_cast<int64_t>(x) * w.outW / w.winW);
    const int py = static_cast<int>(static_cast<int64_t>(y) * w.outH / w.winH);
    return render::fieldPoint(w.place, px, py);
}

Window::Shown Window::show(const app::Game& game, assets::Catalogue& art) {
    return impl_->show(game, art);
}

bool Window::fullScreen() const {
    return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0;
}

render::Point Window::windowSize() const {
    const Impl& w = *impl_;
    if (!w.window || fullScreen()) return {w.windowed.x, w.windowed.y};
    int width = 0, height = 0;
    SDL_GetWindowSize(w.window, &width, &height);
    return {width, height};
}

void Window::setTitle(const std::string& title) {
    if (impl_->window) SDL_SetWindowTitle(impl_->window, title.c_str());
}

render::Bitmap Window::fieldPicture() const {
    const Impl& w = *impl_;
    const render::Bitmap& frame = w.screen.frame();
    const int d = w.screen.scale(), k = w.place.k;
    if (d <= 0 || k == d) return frame;
    render::Bitmap out(render::kFieldW * k, render::kFieldH * k);
    for (int y = 0; y < out.height(); ++y) {
        const uint8_t* from = frame.row(y * d / k);
        uint8_t* to = out.row(y);
        for (int x = 0; x < out.width(); ++x)
            std::memcpy(to + x * 3, from + (x * d / k) * 3, 3);
    }
    return out;
}

} // namespace platform
