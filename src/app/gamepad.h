#pragma once
// A gamepad plays as the keyboard does, by one table for every platform: the D-pad or the left
// stick steers as the arrow keys do, A presses the focused button or a box's OK (Enter), B goes
// back (Escape), the shoulder buttons choose the previous or next car (Shift+Tab, Tab), and
// Start pauses (P). The desktop reads the pad through SDL's game controllers, the page through
// the browser's Gamepad API; both name the buttons of the same standard layout.

#include <array>
#include <optional>
#include <string_view>

#include "ui/entry.h"

namespace app {

// The buttons of a standard pad, in the order of SDL's SDL_GameControllerButton.
enum class PadButton {
    a,
    b,
    x,
    y,
    back,
    guide,
    start,
    leftStick,
    rightStick,
    leftShoulder,
    rightShoulder,
    dpadUp,
    dpadDown,
    dpadLeft,
    dpadRight,
};
inline constexpr int kPadButtons = 15;

// What a button does: the key it stands for, with Shift held or not; nothing for a button the
// game leaves alone.
struct PadKey {
    ui::Key key;
    bool shift = false;
};
std::optional<PadKey> padKey(PadButton b);

// The names scripts give the buttons ("a", "leftshoulder", "dpright": SDL's names).
std::string_view padButtonName(PadButton b);
std::optional<PadButton> padButtonFromName(std::string_view name);
// A button by its index in the Gamepad API's standard mapping (0 A, 1 B, ... 12 to 15 the
// D-pad, 16 the guide button).
std::optional<PadButton> padButtonFromStandardIndex(int index);

// The left stick as a D-pad: pushed past a third of its way, it holds the arrow of the
// direction it leans to most, and lets it go once back under a quarter, so that a thumb resting
// at the edge of the dead zone does not press and release the arrow over and over.
class PadStick {
  public:
    // The stick moved to (x, y), each from -32768 to 32767 (SDL's axes; down is positive). The
    // arrows to let go of and to press, in that order: at most one of each.
    struct Change {
        std::optional<PadButton> released, pressed;
    };
    Change moveTo(int x, int y);
    std::optional<PadButton> held() const { return held_; }

  private:
    std::optional<PadButton> held_;
};

// Passes a button's press or release to `input` (the game, or the recorder in front of it) as
// the key it stands for.
template <typename Input> void passPadButton(Input& input, PadButton b, bool down) {
    const std::optional<PadKey> k = padKey(b);
    if (!k) return;
    if (down)
        input.key(k->key, k->shift);
    else
        input.keyUp(k->key);
}

// Passes the stick's move as the D-pad's arrows.
template <typename Input> void passPadStick(Input& input, PadStick& stick, int x, int y) {
    const PadStick::Change c = stick.moveTo(x, y);
    if (c.released) passPadButton(input, *c.released, false);
    if (c.pressed) passPadButton(input, *c.pressed, true);
}

} // namespace app
