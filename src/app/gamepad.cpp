#include "app/gamepad.h"

#include <algorithm>
#include <cstdlib>

namespace app {

namespace {

struct PadRow {
    PadButton button;
    std::string_view name;
    std::optional<PadKey> key;
};

// The one mapping of the pad to the keys, for the desktop and the page alike.
constexpr std::array<PadRow, kPadButtons> kPad{{
    {PadButton::a, "a", PadKey{ui::Key::enter}},
    {PadButton::b, "b", PadKey{ui::Key::escape}},
    {PadButton::x, "x", std::nullopt},
    {PadButton::y, "y", std::nullopt},
    {PadButton::back, "back", std::nullopt},
    {PadButton::guide, "guide", std::nullopt},
    {PadButton::start, "start", PadKey{ui::Key::pause}},
    {PadButton::leftStick, "leftstick", std::nullopt},
    {PadButton::rightStick, "rightstick", std::nullopt},
    {PadButton::leftShoulder, "leftshoulder", PadKey{ui::Key::tab, true}},
    {PadButton::rightShoulder, "rightshoulder", PadKey{ui::Key::tab}},
    {PadButton::dpadUp, "dpup", PadKey{ui::Key::up}},
    {PadButton::dpadDown, "dpdown", PadKey{ui::Key::down}},
    {PadButton::dpadLeft, "dpleft", PadKey{ui::Key::left}},
    {PadButton::dpadRight, "dpright", PadKey{ui::Key::right}},
}};

constexpr bool inOrder() {
    for (int i = 0; i < kPadButtons; ++i)
        if (static_cast<int>(kPad[static_cast<size_t>(i)].button) != i) return false;
    return true;
}
static_assert(inOrder(), "the pad's table is in the order of PadButton");

// The Gamepad API's standard mapping, index by index; 6 and 7 are the triggers, which the
// game leaves alone as it does the buttons it has no use for.
constexpr std::array<std::optional<PadButton>, 17> kStandard{
    PadButton::a,
    PadButton::b,
    PadButton::x,
    PadButton::y,
    PadButton::leftShoulder,
    PadButton::rightShoulder,
    std::nullopt,
    std::nullopt,
    PadButton::back,
    PadButton::start,
    PadButton::leftStick,
    PadButton::rightStick,
    PadButton::dpadUp,
    PadButton::dpadDown,
    PadButton::dpadLeft,
    PadButton::dpadRight,
    PadButton::guide,
};

constexpr int kPressAt = 32768 / 3;
constexpr int kReleaseBelow = 32768 / 4;

} // namespace

std::optional<PadKey> padKey(PadButton b) {
    return kPad[static_cast<size_t>(b)].key;
}

std::string_view padButtonName(PadButton b) {
    return kPad[static_cast<size_t>(b)].name;
}

std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (const PadRow& row : kPad)
        if (row.name == name) return row.button;
    return std::nullopt;
}

std::optional<PadButton> padButtonFromStandardIndex(int index) {
    if (index < 0 || index >= static_cast<int>(kStandard.size())) return std::nullopt;
    return kStandard[static_cast<size_t>(index)];
}

PadStick::Change PadStick::moveTo(int x, int y) {
    const int ax = std::abs(x), ay = std::abs(y);
    std::optional<PadButton> now;
    if (held_ && std::max(ax, ay) >= kReleaseBelow) now = held_;
    if (std::max(ax, ay) >= kPressAt) {
        // Past the press point the arrow is the side the stick leans to most.
        if (ax > ay)
            now = x < 0 ? PadButton::dpadLeft : PadButton::dpadRight;
        else
            now = y < 0 ? PadButton::dpadUp : PadButton::dpadDown;
    }
    Change c;
    if (now == held_) return c;
    c.released = held_;
    c.pressed = now;
    held_ = now;
    return c;
}

} // namespace app
