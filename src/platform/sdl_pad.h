#pragma once
// Gamepads through SDL's game controllers: each pad is opened when SDL says it is there (at
// start, or plugged in mid-game) and closed when it goes, and its buttons and left stick reach
// the game as the keys the one mapping of app/gamepad.h gives them.

#include <functional>
#include <map>
#include <optional>

#include "app/gamepad.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class Pads {
  public:
    // What a pad's input goes to: a key going down (with Shift or not) or up.
    struct Keys {
        std::function<void(ui::Key, bool)> down;
        std::function<void(ui::Key)> up;
    };
    // Starts SDL's game controllers; without them (none can be had) every event passes by.
    Pads();
    ~Pads();
    Pads(const Pads&) = delete;
    Pads& operator=(const Pads&) = delete;

    // Takes the events of pads; true when `ev` was one.
    bool handle(const SDL_Event& ev, const Keys& keys);
    // How many pads are open.
    int open() const { return static_cast<int>(pads_.size()); }

  private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        app::PadStick stick;
        int x = 0, y = 0;
        unsigned held = 0; // the buttons down, by PadButton
    };
    void close(int id, const Keys& keys);

    bool up_ = false;
    std::map<int, Pad> pads_; // by SDL's instance id
};

} // namespace platform
