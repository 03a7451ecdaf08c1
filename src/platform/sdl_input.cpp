/*
 * Turns one SDL event into at most one call on the recorder. Mouse positions go through the
 * window's toField first, and keys through keyOf, which leaves those it does not list to
 * keyAroundRules. The game itself is asked only for text it has copied, which goes to the
 * clipboard. A quit or close request calls nothing here: passOn returns true and the caller ends
 * the game.
 */
#include "platform/sdl_input.h"

#include <SDL.h>

#include <optional>

#include "app/game.h"
#include "app/recorder.h"
#include "platform/window.h"

namespace platform {

namespace {

// The field's buttons are 1, 2 and 4 for left, right and middle, while SDL numbers them 1, 3 and
// 2, so its number cannot be passed on as it is. Zero marks a button the game does not use, and
// passOn drops it.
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
    // SDL's key codes ignore Shift, so Shift+P pauses as P does.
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

// Ctrl decides what a letter means: Ctrl+C is copy, while C alone is no key here and reaches the
// game as typed text. Ctrl+P gives nothing, but the Pause key works with or without Ctrl.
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

bool passOn(const SDL_Event& ev, const Window& win, app::Game& game, app::Recorder& input) {
    switch (ev.type) {
    case SDL_QUIT:
        return true;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.focusLost();
        // The window's own close request, whether or not SDL also makes it a quit (it does for
        // the last window, unless SDL_QUIT_ON_LAST_WINDOW_CLOSE says no).
        return ev.window.event == SDL_WINDOWEVENT_CLOSE;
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
        // A wheel event's x and y are amounts scrolled, not a place, so the pointer's position is
        // asked for separately.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        const render::Point p = win.toField(mx, my);
        input.wheel(p.x, p.y, ev.wheel.y);
        break;
    }
    case SDL_KEYDOWN:
        if (const auto k = keyOf(ev.key.keysym)) {
            // Paste is passed on as the clipboard's text, not as a key, so what the recorder
            // receives does not depend on a clipboard read later. SDL hands over its own copy of
            // the text, which must be freed here.
            if (*k == ui::Key::paste) {
                if (char* clip = SDL_GetClipboardText()) {
                    input.typeText(clip);
                    SDL_free(clip);
                }
            } else {
                input.key(*k, (ev.key.keysym.mod & KMOD_SHIFT) != 0);
            }
            // Asked after the key has been passed on, so that text copied by this very press
            // reaches the clipboard at once.
            if (auto copied = game.takeCopied()) SDL_SetClipboardText(copied->c_str());
        }
        break;
    case SDL_KEYUP:
        if (const auto k = keyOf(ev.key.keysym)) input.keyUp(*k);
        break;
    // Typed characters come this way, with the keyboard layout and Shift already applied; one
    // event may hold several bytes of UTF-8.
    case SDL_TEXTINPUT:
        input.typeText(ev.text.text);
        break;
    default:
        break;
    }
    return false;
}

} // namespace platform
