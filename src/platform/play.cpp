#include "platform/play.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/game.h"
#include "app/recorder.h"
#include "assets/catalogue.h"
#include "platform/screenshot.h"
#include "platform/sdl_input.h"
#include "platform/sdl_pad.h"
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

// The window's title tells whether the sound is muted, and for a few seconds what F12 did.
class Title {
  public:
    void update(const app::Game& game, Window& win, double nowMs) {
        if (!note_.empty() && nowMs >= noteUntil_) note_.clear();
        std::string title = game.world().sound.muted ? "Tovrin (muted)" : "Tovrin";
        if (!note_.empty()) title += ": " + note_;
        if (title == shown_) return;
        shown_ = title;
        win.setTitle(title);
    }
    void note(std::string text, double nowMs) {
        note_ = std::move(text);
        noteUntil_ = nowMs + kNoteMs;
    }

  private:
    static constexpr double kNoteMs = 4000;
    std::string shown_;
    std::string note_;
    double noteUntil_ = 0;
};

// F12: the field as the screen shows it, saved in the player's pictures folder.
void saveScreenshot(const Window& win, Title& title, double nowMs) {
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const SavedShot saved = platform::saveScreenshot(
        picturesFolder(std::getenv("XDG_PICTURES_DIR"), std::getenv("HOME")), win.fieldPicture(),
        when);
    if (saved.ok) {
        title.note("screenshot saved as " + saved.path, nowMs);
    } else {
        std::fprintf(stderr, "tovrin: the screenshot could not be saved: %s\n",
                     saved.error.c_str());
        title.note("the screenshot could not be saved", nowMs);
    }
}

bool isScreenshotKey(const SDL_Event& ev) {
    return ev.type == SDL_KEYDOWN && !ev.key.repeat && ev.key.keysym.sym == SDLK_F12;
}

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
    // Pads there at start and pads plugged in later are opened alike, as SDL tells of them.
    Pads pads;
    const Pads::Keys padKeys{[&](ui::Key k, bool shift) { input.key(k, shift); },
                             [&](ui::Key k) { input.keyUp(k); }};
    bool toldUnwritten = false;
    Title title;
    title.update(game, win, realMs());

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
        title.update(game, win, realMs());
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
            if (win.handle(ev) || pads.handle(ev, padKeys)) continue;
            if (isScreenshotKey(ev)) {
                saveScreenshot(win, title, realMs());
                continue;
            }
            if (passOn(ev, win, game, input)) leave();
        } while (!game.ended() && !leaving && SDL_PollEvent(&ev));
        title.update(game, win, realMs());
        keepSettings(kept, game, win, false, toldUnwritten);
    }
    keepSettings(kept, game, win, true, toldUnwritten);
    SDL_StopTextInput();
    return status;
}

} // namespace platform
