#include "platform/play.h"

#include <SDL.h>

#include <cstdio>

#include "app/game.h"
#include "app/recorder.h"
#include "assets/catalogue.h"
#include "platform/sdl_input.h"
#include "platform/signals.h"
#include "platform/window.h"
#include "timers/pacing.h"

namespace platform {

namespace {

// Writes the settings when they differ from those written last; `atEnd` keeps the window's
// size too. A write that failed is tried again at the next change only, and told the first
// time alone: a folder that refuses it refuses every change.
void keepSettings(KeptSettings& kept, const app::Game& game, const Window& win, bool atEnd,
                  bool& toldUnwritten) {
    settings::Settings now = kept.saved;
    now.sound = game.world().sound;
    now.fullScreen = win.fullScreen();
    if (atEnd) {
        const render::Point size = win.windowSize();
        now.windowWidth = size.x;
        now.windowHeight = size.y;
    }
    if (now == kept.saved || kept.file.empty()) return;
    if (!settings::save(kept.file, now) && !toldUnwritten) {
        std::fprintf(stderr, "tovrin: the settings could not be written to %s\n",
                     kept.file.c_str());
        toldUnwritten = true;
    }
    kept.saved = now;
}

// The window's title tells whether the sound is muted.
struct MutedTitle {
    bool shown = false;
    void update(const app::Game& game, Window& win) {
        if (game.world().sound.muted == shown) return;
        shown = game.world().sound.muted;
        win.setTitle(shown ? "Tovrin (muted)" : "Tovrin");
    }
};

double realMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

int play(app::Game& game, app::Recorder& input, Window& win, assets::Catalogue& art,
         KeptSettings kept) {
    // A quit signal or the window closed: leave as Quit For The Day does, without waiting for
    // an OK nobody may be there to press.
    bool leaving = false;
    int status = 0;
    const auto leave = [&] {
        input.closeWindow();
        leaving = true;
    };
    SDL_StartTextInput();
    bool toldUnwritten = false;
    MutedTitle title;
    title.update(game, win);

    timers::Pacing pacing = timers::startPacing(realMs());
    bool dirty = true;
    int quiet = 0; // wake-ups in a row that showed nothing new
    const auto runDueSteps = [&] {
        for (int n = timers::stepsDue(pacing, realMs()); n > 0 && !game.ended(); --n) {
            input.step();
            dirty = true;
        }
    };
    while (!game.ended() && !leaving) {
        if (quitSignalled()) {
            leave();
            break;
        }
        runDueSteps();
        if (dirty && !game.ended()) {
            // Draws and shows only what changed, if anything.
            const Window::Shown shown = win.show(game, art);
            dirty = false;
            if (shown == Window::Shown::artMissing) {
                // Told by the window: a game nobody can see ends, its business kept.
                leave();
                status = 1;
                break;
            }
            quiet = shown == Window::Shown::picture ? 0 : quiet + 1;
        }
        // A game that shows nothing new wakes every fourth step only and runs the steps due
        // then together, which looks the same.
        const int waitMs = timers::msUntilDue(pacing, realMs(), quiet >= 8 ? 3 : 0);
        SDL_Event ev;
        if (!SDL_WaitEventTimeout(&ev, waitMs)) continue;
        quiet = 0;
        runDueSteps(); // the steps due before the event come first
        do {
            dirty = true;
            if (win.handle(ev)) continue;
            if (passOn(ev, win, game, input)) leave();
        } while (!game.ended() && !leaving && SDL_PollEvent(&ev));
        title.update(game, win);
        keepSettings(kept, game, win, false, toldUnwritten);
    }
    keepSettings(kept, game, win, true, toldUnwritten);
    SDL_StopTextInput();
    return status;
}

} // namespace platform
