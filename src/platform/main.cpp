// Tovrin: the window, the clock and the loop around the game.

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/game.h"
#include "app/recorder.h"
#include "assets/catalogue.h"
#include "platform/command_line.h"
#include "platform/display.h"
#include "platform/png.h"
#include "platform/program_dir.h"
#include "platform/sdl_fonts.h"
#include "platform/sdl_services.h"
#include "platform/session.h"
#include "platform/signals.h"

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

int main(int argc, char** argv) {
    const auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    const platform::CommandLine commandLine = platform::parseCommandLine(
        std::vector<std::string_view>(argv + 1, argv + argc), {env("XDG_DATA_HOME"), env("HOME")});
    if (const auto reply = platform::replyTo(commandLine)) {
        std::fputs(reply->out.c_str(), stdout);
        std::fputs(reply->err.c_str(), stderr);
        return reply->status;
    }
    const platform::Options& options = commandLine.options;
    auto prepared = platform::prepareSession(options);
    if (const auto* err = std::get_if<std::string>(&prepared)) {
        std::fprintf(stderr, "tovrin: %s\n", err->c_str());
        return 1;
    }
    platform::Session& session = std::get<platform::Session>(prepared);
    platform::catchQuitSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (const auto failure = platform::openDisplay(
            {env("SDL_VIDEODRIVER"), env("DISPLAY"), env("WAYLAND_DISPLAY")})) {
        std::fprintf(stderr, "tovrin: %s\n", failure->c_str());
        return 1;
    }
    const std::string exeDir = platform::programDir(argv[0]);
    const auto dir = assets::findAssetDir(exeDir);
    if (!dir) {
        std::string searched;
        for (const std::string& d : assets::assetDirCandidates(exeDir))
            searched += (searched.empty() ? "" : " and ") + d;
        std::fprintf(stderr, "tovrin: missing asset folder: looked in %s\n", searched.c_str());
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
        // The whole screen, or a window just the play field's size in the middle of it.
        const bool windowed = options.windowed;
        const bool fits = !windowed && mode.w > 0 && mode.h > 0;
        win.window =
            SDL_CreateWindow("Tovrin", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             fits ? mode.w : render::kFieldW, fits ? mode.h : render::kFieldH,
                             windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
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

        platform::SdlServices services(*dir, options.dataDir, session.seed);
        platform::SdlFonts fonts;
        app::Game game(sprites, services, fonts);
        game.start();
        // Every input and step goes through the recorder, which writes them down when asked.
        app::Recorder input(game, session.record.is_open() ? &session.record : nullptr);
        if (session.record.is_open()) input.begin(*session.seed, services.historyPath());
        // A quit signal or the window closed: leave as Quit For The Day does, without waiting
        // for an OK nobody may be there to press.
        bool leaving = false;
        const auto leave = [&] {
            input.closeWindow();
            leaving = true;
        };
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
        while (!game.ended() && !leaving) {
            if (platform::quitSignalled()) {
                leave();
                break;
            }
            const double now = static_cast<double>(SDL_GetPerformanceCounter());
            // Catch up a few steps after a stall, never more: the game slows rather than spirals.
            if (now - due > 5 * ticksPerStep) due = now - 5 * ticksPerStep;
            while (due <= now && !game.ended()) {
                input.step();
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
                    leave();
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
                        input.mouseDown(p.x, p.y, b);
                    else
                        input.mouseUp(p.x, p.y, b);
                    break;
                }
                case SDL_MOUSEMOTION: {
                    const SDL_Point p = toField(ev.motion.x, ev.motion.y);
                    input.mouseMove(p.x, p.y);
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    const SDL_Point p = toField(mx, my);
                    input.wheel(p.x, p.y, ev.wheel.y);
                    break;
                }
                case SDL_KEYDOWN:
                    if (const auto k = keyOf(ev.key.keysym)) {
                        if (*k == ui::Key::paste) {
                            if (char* clip = SDL_GetClipboardText()) {
                                input.typeText(clip);
                                SDL_free(clip);
                            }
                        } else {
                            input.key(*k, (ev.key.keysym.mod & KMOD_SHIFT) != 0);
                        }
                        if (auto copied = game.takeCopied()) SDL_SetClipboardText(copied->c_str());
                    }
                    break;
                case SDL_KEYUP:
                    if (const auto k = keyOf(ev.key.keysym)) input.keyUp(*k);
                    break;
                case SDL_TEXTINPUT:
                    input.typeText(ev.text.text);
                    break;
                default:
                    break;
                }
            } while (!game.ended() && !leaving && SDL_PollEvent(&ev));
        }
        SDL_StopTextInput();
        if (session.record.is_open()) input.end(services.historyPath());
    }
    SDL_Quit();
    return 0;
}
