#pragma once
// Turns mouse presses, releases and moves on the play field into the events of the controls,
// the way the window system delivers them: the topmost control under the pointer gets the
// press and captures the mouse, the release goes to it wherever the pointer is, and a left
// press and release on the same control make its Click.

#include <optional>
#include <span>
#include <vector>

#include "render/bitmap.h"

namespace ui {

struct Target {
    int id;
    render::Rect rect; // in play-field pixels
    bool enabled;
    friend bool operator==(const Target&, const Target&) = default;
};

struct RoutedEvent {
    enum class Type { mouseDown, mouseUp, click, move } type;
    int id;
    int button; // 1 left, 2 right, 4 middle; 0 for a move
    int x, y;   // relative to the target's rect
    friend bool operator==(const RoutedEvent&, const RoutedEvent&) = default;
};

// The topmost target under the point, enabled or not.
std::optional<Target> hitTest(std::span<const Target> topmostFirst, int x, int y);

class Router {
  public:
    // A press on a disabled target is swallowed: nothing lower gets it. A press while another
    // button is held is ignored, and so is its release.
    std::vector<RoutedEvent> press(std::span<const Target> topmostFirst, int x, int y, int button);
    std::vector<RoutedEvent> release(std::span<const Target> topmostFirst, int x, int y,
                                     int button);
    // Reports the pointer to the captured target while a button is held, for drags.
    std::vector<RoutedEvent> move(std::span<const Target> topmostFirst, int x, int y);
    // The target holding the mouse, if a press landed on an enabled one.
    std::optional<int> captured() const { return captured_; }

  private:
    int held_ = 0;
    std::optional<int> captured_;
    render::Rect capturedRect_;
};

} // namespace ui
