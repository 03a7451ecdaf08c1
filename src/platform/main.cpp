// Tovrin: the window, the clock and the loop around the game.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "app/game.h"
#include "assets/catalogue.h"
#include "platform/png.h"
#include "platform/program_dir.h"
#include "platform/sdl_fonts.h"
#include "platform/sdl_services.h"

namespace {

int fieldButton(Uint8 b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_RIGHT:
        return 2;
    case SDL_BUTTON_MIDDLE:
        return 4;
    default:
        return 0;
    }
}

std::optional<ui::Key> keyOf(const SDL_Keysym& k) {
    const bool ctrl = (k.mod & KMOD_CTRL) != 0;
    switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return ui::Key::enter;
    case SDLK_ESCAPE:
        return ui::Key::escape;
    case SDLK_SPACE:
        return ui::Key::space;
    case SDLK_BACKSPACE:
        return ui::Key::backspace;
    case SDLK_DELETE:
        return ui::Key::del;
    case SDLK_LEFT:
        return ui::Key::left;
    case SDLK_RIGHT:
        return ui::Key::right;
    case SDLK_UP:
        return ui::Key::up;
    case SDLK_DOWN:
        return ui::Key::down;
    case SDLK_PAGEUP:
        return ui::Key::pageUp;
    case SDLK_PAGEDOWN:
        return ui::Key::pageDown;
    case SDLK_HOME:
        return ui::Key::home;
    case SDLK_END:
        return ui::Key::end;
    case SDLK_a:
        return ctrl ? std::optional(ui::Key::selectAll) : std::nullopt;
    case SDLK_c:
        return ctrl ? std::optional(ui::Key::copy) : std::nullopt;
    case SDLK_v:
        return ctrl ? std::optional(ui::Key::paste) : std::nullopt;
    default:
        return std::nullopt;
    }
}

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    ~Window() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

} // namespace

int main(int, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    const auto noDisplay = [] {
        std::fprintf(stderr, "tovrin: no display to open the window on (is DISPLAY set?)\n");
        return 1;
    };
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        return noDisplay();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tovrin: cannot open a window (no display?): %s\n", SDL_GetError());
        return 1;
    }
    // Without a display SDL falls back to drawing nowhere; a player needs to be told instead.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!std::getenv("SDL_VIDEODRIVER") && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_Quit();
        return noDisplay();
    }
    const std::string exeDir = platform::programDir(argv[0]);
    const auto dir = assets::findAssetDir(exeDir);
    if (!dir) {
        std::fprintf(stderr, "tovrin: missing asset folder %sassets\n", exeDir.c_str());
        SDL_Quit();
        return 1;
    }
    auto loaded = assets::loadSprites(*dir, platform::loadPicture);
    if (const auto* err = std::get_if<std::string>(&loaded)) {
        std::fprintf(stderr, "tovrin: %s\n", err->c_str());
        SDL_Quit();
        return 1;
    }
    const render::Sprites sprites = std::move(std::get<render::Sprites>(loaded));

    {
        Window win;
        SDL_DisplayMode mode{};
        SDL_GetDesktopDisplayMode(0, &mode);
        win.window = SDL_CreateWindow("Tovrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      mode.w > 0 ? mode.w : 640, mode.h > 0 ? mode.h : 480,
                                      SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
        if (win.window)
            win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!win.renderer && win.window) win.renderer = SDL_CreateRenderer(win.window, -1, 0);
        if (win.renderer)
            win.texture =
                SDL_CreateTexture(win.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                  render::kFieldW, render::kFieldH);
        if (!win.texture) {
            std::fprintf(stderr, "tovrin: cannot open a window: %s\n", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        if (SDL_Surface* icon = platform::makeSurface(sprites.icon)) {
            SDL_SetWindowIcon(win.window, icon);
            SDL_FreeSurface(icon);
        }

        platform::SdlServices services(*dir);
        platform::SdlFonts fonts;
        app::Game game(sprites, services, fonts);
        game.start();
        SDL_StartTextInput();

        render::Bitmap frame;
        int winW = 0, winH = 0;
        const auto fieldOrigin = [&] {
            SDL_GetRendererOutputSize(win.renderer, &winW, &winH);
            return SDL_Point{(winW - render::kFieldW) / 2, (winH - render::kFieldH) / 2};
        };
        // Mouse positions become play-field pixels, clamped to the field.
        const auto toField = [&](int x, int y) {
            const SDL_Point o = fieldOrigin();
            return SDL_Point{std::clamp(x - o.x, 0, render::kFieldW - 1),
                             std::clamp(y - o.y, 0, render::kFieldH - 1)};
        };

        const Uint64 freq = SDL_GetPerformanceFrequency();
        const double ticksPerStep = static_cast<double>(freq) * timers::kStepMs / 1000.0;
        double due = static_cast<double>(SDL_GetPerformanceCounter());
        bool dirty = true;
        bool exposed = true; // the window needs the picture again whatever changed
        render::Bitmap shown;
        while (!game.ended()) {
            const double now = static_cast<double>(SDL_GetPerformanceCounter());
            // Catch up a few steps after a stall, never more: the game slows rather than spirals.
            if (now - due > 5 * ticksPerStep) due = now - 5 * ticksPerStep;
            while (due <= now && !game.ended()) {
                game.step();
                due += ticksPerStep;
                dirty = true;
            }
            if (dirty && !game.ended()) {
                game.render(frame);
                dirty = false;
                // An idle lot draws the same picture step after step: present only changes.
                const size_t bytes = static_cast<size_t>(frame.width()) * frame.height() * 3;
                const bool same = shown.width() == frame.width() &&
                                  std::memcmp(shown.data(), frame.data(), bytes) == 0;
                if (exposed || !same) {
                    shown = frame;
                    exposed = false;
                    SDL_UpdateTexture(win.texture, nullptr, frame.data(), frame.width() * 3);
                    const SDL_Point o = fieldOrigin();
                    SDL_SetRenderDrawColor(win.renderer, 0, 192, 192, 255);
                    SDL_RenderClear(win.renderer);
                    const SDL_Rect dst{o.x, o.y, render::kFieldW, render::kFieldH};
                    SDL_RenderCopy(win.renderer, win.texture, nullptr, &dst);
                    SDL_RenderPresent(win.renderer);
                }
            }
            const double left = due - static_cast<double>(SDL_GetPerformanceCounter());
            // Sleep until the next step is due (rounded up, so the loop never spins).
            const int waitMs =
                std::max(0, static_cast<int>(std::ceil(left * 1000.0 / static_cast<double>(freq))));
            SDL_Event ev;
            if (!SDL_WaitEventTimeout(&ev, waitMs)) continue;
            do {
                dirty = true;
                switch (ev.type) {
                case SDL_QUIT:
                    game.closeWindow();
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        exposed = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    const int b = fieldButton(ev.button.button);
                    if (!b) break;
                    const SDL_Point p = toField(ev.button.x, ev.button.y);
                    if (ev.type == SDL_MOUSEBUTTONDOWN)
                        game.mouseDown(p.x, p.y, b);
                    else
                        game.mouseUp(p.x, p.y, b);
                    break;
                }
                case SDL_MOUSEMOTION: {
                    const SDL_Point p = toField(ev.motion.x, ev.motion.y);
                    game.mouseMove(p.x, p.y);
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    const SDL_Point p = toField(mx, my);
                    game.wheel(p.x, p.y, ev.wheel.y);
                    break;
                }
                case SDL_KEYDOWN:
                    if (const auto k = keyOf(ev.key.keysym)) {
                        if (*k == ui::Key::paste) {
                            if (char* clip = SDL_GetClipboardText()) {
                                game.typeText(clip);
                                SDL_free(clip);
                            }
                        } else {
                            game.key(*k, (ev.key.keysym.mod & KMOD_SHIFT) != 0);
                        }
                        if (auto copied = game.takeCopied()) SDL_SetClipboardText(copied->c_str());
                    }
                    break;
                case SDL_TEXTINPUT:
                    game.typeText(ev.text.text);
                    break;
                default:
                    break;
                }
            } while (!game.ended() && SDL_PollEvent(&ev));
        }
        SDL_StopTextInput();
    }
    SDL_Quit();
    return 0;
}
