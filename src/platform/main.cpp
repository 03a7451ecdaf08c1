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
#include "platform/sdl_services.h"
#include "platform/session.h"
#include "platform/signals.h"
#include "platform/window.h"
#include "settings/settings.h"
#include "ui/atlas_file.h"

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

// The letters and brackets of the keys around the rules, without Ctrl.
std::optional<ui::Key> keyAroundRules(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_p:
        return ui::Key::pause;
    case SDLK_m:
        return ui::Key::mute;
    case SDLK_h:
        return ui::Key::history;
    case SDLK_LEFTBRACKET:
        return ui::Key::volumeDown;
    case SDLK_RIGHTBRACKET:
        return ui::Key::volumeUp;
    default:
        return std::nullopt;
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
    case SDLK_TAB:
        return ui::Key::tab;
    case SDLK_PAUSE:
        return ui::Key::pause;
    case SDLK_F1:
        return ui::Key::rules;
    default:
        return ctrl ? std::nullopt : keyAroundRules(k.sym);
    }
}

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
    // The player's settings: a line that cannot be used is told and left at its default.
    const std::string settingsFile =
        settings::settingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    const settings::Reading kept = settings::load(settingsFile);
    for (const std::string& complaint : kept.complaints)
        std::fprintf(stderr, "tovrin: %s\n", complaint.c_str());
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
    assets::Catalogue art(*dir, platform::loadPicture);
    const render::Sprites* sprites = art.sprites(1);
    if (!sprites) {
        std::fprintf(stderr, "tovrin: %s\n", art.error(1).c_str());
        SDL_Quit();
        return 1;
    }

    ui::AtlasFonts fonts;
    if (std::string error; !ui::loadAtlasFiles(fonts, *dir, &error)) {
        std::fprintf(stderr, "tovrin: %s\n", error.c_str());
        SDL_Quit();
        return 1;
    }

    {
        platform::Window win(options.windowed || !kept.settings.fullScreen, sprites->icon,
                             kept.settings.windowWidth, kept.settings.windowHeight);
        if (!win.ok()) {
            std::fprintf(stderr, "tovrin: cannot open a window: %s\n", win.error().c_str());
            SDL_Quit();
            return 1;
        }

        platform::SdlServices services(*dir, options.dataDir, session.seed);
        app::Game game(*sprites, services, fonts);
        game.start();
        game.setSoundLevel(options.volume ? services::SoundLevel{*options.volume, false}
                                          : kept.settings.sound);
        // Every input and step goes through the recorder, which writes them down when asked.
        app::Recorder input(game, session.record.get());
        if (session.record) input.begin(*session.seed, services.historyPath());
        // A quit signal or the window closed: leave as Quit For The Day does, without waiting
        // for an OK nobody may be there to press.
        bool leaving = false;
        const auto leave = [&] {
            input.closeWindow();
            leaving = true;
        };
        SDL_StartTextInput();
        // The settings are written when the sound or the full screen changes, and at the end.
        settings::Settings saved = kept.settings;
        const auto keepSettings = [&](bool atEnd) {
            settings::Settings now = saved;
            now.sound = game.world().sound;
            now.fullScreen = win.fullScreen();
            if (atEnd) {
                const render::Point size = win.windowSize();
                now.windowWidth = size.x;
                now.windowHeight = size.y;
            }
            if (now == saved || settingsFile.empty()) return;
            if (!settings::save(settingsFile, now))
                std::fprintf(stderr, "tovrin: the settings could not be written to %s\n",
                             settingsFile.c_str());
            saved = now; // a write that failed is tried again at the next change only
        };
        bool titleMuted = false;
        const auto showMuted = [&] {
            if (game.world().sound.muted == titleMuted) return;
            titleMuted = game.world().sound.muted;
            win.setTitle(titleMuted ? "Tovrin (muted)" : "Tovrin");
        };
        showMuted();

        const Uint64 freq = SDL_GetPerformanceFrequency();
        const double ticksPerStep = static_cast<double>(freq) * timers::kStepMs / 1000.0;
        const double ticksPerMs = static_cast<double>(freq) / 1000.0;
        double due = static_cast<double>(SDL_GetPerformanceCounter());
        bool dirty = true;
        int quiet = 0; // wake-ups in a row that showed nothing new
        // Runs the steps that are due (or due within a millisecond, as the wait may end that much
        // early); after a stall a few only: the game slows rather than spirals.
        const auto runDueSteps = [&] {
            const double now = static_cast<double>(SDL_GetPerformanceCounter());
            if (now - due > 5 * ticksPerStep) due = now - 5 * ticksPerStep;
            for (; due <= now + ticksPerMs && !game.ended(); due += ticksPerStep) {
                input.step();
                dirty = true;
            }
        };
        while (!game.ended() && !leaving) {
            if (platform::quitSignalled()) {
                leave();
                break;
            }
            runDueSteps();
            if (dirty && !game.ended()) {
                // Draws and shows only what changed, if anything.
                quiet = win.show(game, art) ? 0 : quiet + 1;
                dirty = false;
            }
            // A game that shows nothing new wakes every fourth step only and runs the steps due
            // then together, which looks the same.
            const double ahead = quiet >= 8 ? 3 * ticksPerStep : 0;
            const double left = due + ahead - static_cast<double>(SDL_GetPerformanceCounter());
            // Sleep until the next step is due (rounded up, so the loop never spins).
            const int waitMs = std::max(0, static_cast<int>(std::ceil(left / ticksPerMs)));
            SDL_Event ev;
            if (!SDL_WaitEventTimeout(&ev, waitMs)) continue;
            quiet = 0;
            runDueSteps(); // the steps due before the event come first
            do {
                dirty = true;
                if (win.handle(ev)) continue;
                switch (ev.type) {
                case SDL_QUIT:
                    leave();
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.focusLost();
                    // The window's own close request, whether or not SDL also makes it a quit
                    // (it does for the last window, unless SDL_QUIT_ON_LAST_WINDOW_CLOSE says no).
                    if (ev.window.event == SDL_WINDOWEVENT_CLOSE) leave();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    const int b = fieldButton(ev.button.button);
                    if (!b) break;
                    const render::Point p = win.toField(ev.button.x, ev.button.y);
                    if (ev.type == SDL_MOUSEBUTTONDOWN)
                        input.mouseDown(p.x, p.y, b);
                    else
                        input.mouseUp(p.x, p.y, b);
                    break;
                }
                case SDL_MOUSEMOTION: {
                    const render::Point p = win.toField(ev.motion.x, ev.motion.y);
                    input.mouseMove(p.x, p.y);
                    break;
                }
                case SDL_MOUSEWHEEL: {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    const render::Point p = win.toField(mx, my);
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
            showMuted();
            keepSettings(false);
        }
        keepSettings(true);
        SDL_StopTextInput();
        if (session.record) input.end(services.historyPath());
    }
    SDL_Quit();
    return 0;
}
