/*
 * Turns SDL's controller events into key presses and releases through the templates of
 * app/gamepad.h. Each open pad has an entry under its instance id with the buttons held and the
 * stick's last position; `handle` adds and updates it, and `close` removes it. Pad events that
 * change nothing still count as taken, so the caller passes them no further.
 */
#include "platform/sdl_pad.h"

#include <SDL.h>

namespace platform {

namespace {

// A key sink for the templates of app/gamepad.h.
struct Sink {
    const Pads::Keys& keys;
    void key(ui::Key k, bool shift) { keys.down(k, shift); }
    void keyUp(ui::Key k) { keys.up(k); }
};

unsigned bit(app::PadButton b) {
    return 1u << static_cast<int>(b);
}

} // namespace

Pads::Pads() {
    up_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Pads::~Pads() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad.controller);
    // The controllers are closed first, while their subsystem is still up.
    if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The releases go out before the entry is erased, since it holds the record of what is down. An id
// without an entry is ignored.
void Pads::close(int id, const Keys& keys) {
    const auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // A pad pulled out while a button or the stick was held lets it go: the car stops.
    Sink sink{keys};
    for (int b = 0; b < app::kPadButtons; ++b)
        if (it->second.held & (1u << b)) app::passPadButton(sink, app::PadButton(b), false);
    if (const auto stick = it->second.stick.held()) app::passPadButton(sink, *stick, false);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
}

bool Pads::handle(const SDL_Event& ev, const Keys& keys) {
    Sink sink{keys};
    switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, good for opening only; later events carry the instance
        // id, so that is the map's key.
        if (SDL_GameController* c = SDL_GameControllerOpen(ev.cdevice.which)) {
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (pads_.count(id))
                SDL_GameControllerClose(c); // told twice: it is open already
            else
                pads_[id].controller = c;
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        close(ev.cdevice.which, keys);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const auto it = pads_.find(ev.cbutton.which);
        if (it == pads_.end() || ev.cbutton.button >= app::kPadButtons) return true;
        const auto b = static_cast<app::PadButton>(ev.cbutton.button);
        const bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
        // Only a change goes on: a press of a button already held, or a release of one that is
        // not, stops here. The states therefore differ below, and the xor sets the bit on a press
        // and clears it on a release; for button 3 that bit is 8.
        if (((it->second.held & bit(b)) != 0) == down) return true;
        it->second.held ^= bit(b);
        app::passPadButton(sink, b, down);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto it = pads_.find(ev.caxis.which);
        if (it == pads_.end()) return true;
        // An event tells of one axis alone, so the other's last value is kept and both are passed
        // on together.
        Pad& pad = it->second;
        if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            pad.x = ev.caxis.value;
        else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            pad.y = ev.caxis.value;
        else
            return true;
        app::passPadStick(sink, pad.stick, pad.x, pad.y);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        return true; // the game controller events above say the same of a pad
    default:
        return false;
    }
}

} // namespace platform
