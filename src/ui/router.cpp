/*
 * Turns mouse input into events for the target that was pressed. held_ is the button that is down
 * and captured_ the target it went down on; that target gets the moves and the release, even when
 * the mouse has left it.
 */
#include "ui/router.h"

namespace ui {

// The first match wins even if it is disabled, so a disabled target shields whatever lies beneath
// it.
std::optional<Target> hitTest(std::span<const Target> topmostFirst, int x, int y) {
    for (const Target& t : topmostFirst)
        if (render::contains(t.rect, x, y)) return t;
    return std::nullopt;
}

std::vector<RoutedEvent> Router::press(std::span<const Target> topmostFirst, int x, int y,
                                       int button) {
    if (held_ != 0 || button == 0) return {};
    // Recorded even if the press hits nothing, so other buttons are ignored until this one is
    // released.
    held_ = button;
    captured_.reset();
    const std::optional<Target> hit = hitTest(topmostFirst, x, y);
    if (!hit || !hit->enabled) return {};
    captured_ = hit->id;
    // Kept for later events in case the target is no longer in the list by then.
    capturedRect_ = hit->rect;
    return {{RoutedEvent::Type::mouseDown, hit->id, button, x - hit->rect.x, y - hit->rect.y}};
}

std::vector<RoutedEvent> Router::release(std::span<const Target> topmostFirst, int x, int y,
                                         int button) {
    if (held_ == 0 || button != held_) return {};
    held_ = 0;
    if (!captured_) return {};
    const int id = *captured_;
    captured_.reset();
    // The target may have moved while held (a car driving); coordinates follow it.
    render::Rect r = capturedRect_;
    for (const Target& t : topmostFirst)
        if (t.id == id) r = t.rect;
    std::vector<RoutedEvent> out{{RoutedEvent::Type::mouseUp, id, button, x - r.x, y - r.y}};
    // A click follows the mouseUp only for button 1, and only if the captured target is still
    // enabled and topmost under the mouse.
    const std::optional<Target> hit = hitTest(topmostFirst, x, y);
    if (button == 1 && hit && hit->id == id && hit->enabled)
        out.push_back({RoutedEvent::Type::click, id, button, x - r.x, y - r.y});
    return out;
}

std::vector<RoutedEvent> Router::move(std::span<const Target> topmostFirst, int x, int y) {
    if (!captured_) return {};
    render::Rect r = capturedRect_;
    for (const Target& t : topmostFirst)
        if (t.id == *captured_) r = t.rect;
    return {{RoutedEvent::Type::move, *captured_, 0, x - r.x, y - r.y}};
}

} // namespace ui
