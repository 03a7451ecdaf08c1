#pragma once
// Opening the video side of SDL on the player's display, with one plain line when it fails.

#include <optional>
#include <string>

namespace platform {

// The video drivers SDL falls back on when no real display answers: it draws nowhere there.
bool isHeadlessDriver(const char* driver);

// What the environment names, for choosing and for telling; empty strings for unset variables.
struct DisplayEnv {
    std::string videoDriver; // SDL_VIDEODRIVER: the player's own choice, taken as it is
    std::string x11;         // DISPLAY
    std::string wayland;     // WAYLAND_DISPLAY
};

// The SDL video driver to ask for: x11 alone when only an X display is named, so that SDL
// neither goes on to other drivers, whose libraries complain on standard error, nor falls back
// to drawing nowhere and loses X's reason. Empty: let SDL choose.
std::string driverFor(const DisplayEnv& env);

// A window size to open with: the size kept from an earlier run brought inside the part of the
// screen windows may use (`usableW` x `usableH`, none when either is 0 or less), and never
// below the field at 1x, 640 x 480. A side not kept (0 or less) gives `fallback` whole.
struct Size {
    int w = 0, h = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
Size fitWindow(Size kept, Size usable, Size fallback);

// Starts SDL's video on the display; on failure SDL is shut down again and the result is the
// line to tell the player, without the program's name.
std::optional<std::string> openDisplay(const DisplayEnv& env);

} // namespace platform
