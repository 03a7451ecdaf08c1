#pragma once
// The game as the platform sees it: a World, the mouse and keyboard routed to its controls,
// the virtual clock, and the picture of the whole screen.

#include <optional>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "model/world.h"
#include "platform/glyphs.h"
#include "render/bitmap.h"
#include "ui/entry.h"
#include "ui/router.h"

namespace app {

class Game {
  public:
    Game(const render::Sprites& sprites, platform::Services& services, platform::Glyphs& glyphs);

    model::World& world() { return world_; }
    const model::World& world() const { return world_; }
    // The window's load handler; call once before anything else.
    void start();

    // Mouse input in play-field pixels; buttons 1 left, 2 right, 4 middle.
    void mouseDown(int x, int y, int button);
    void mouseUp(int x, int y, int button);
    void mouseMove(int x, int y);
    void wheel(int x, int y, int notches);
    void key(ui::Key k, bool shift);
    void typeText(const std::string& text);
    // Presses OK on the message box in front; false when none is showing.
    bool pressMessageOk();

    void step();
    bool ended() const { return world_.ended; }

    // Draws the whole 640 x 480 play field as the player sees it.
    void render(render::Bitmap& frame);

    // Where a control or box lies on the play field, for the headless driver.
    std::optional<render::Rect> rectOf(Hit hit) const;
    // What a mouse event at (x, y) would land on.
    std::optional<Hit> hitAt(int x, int y) const;
    // Text the player asked to copy, taken by the platform's clipboard.
    std::optional<std::string> takeCopied();

  private:
    struct Candidate {
        Hit hit;
        render::Rect rect;
        bool enabled;
    };
    std::vector<Candidate> candidates() const;
    std::vector<ui::Target> targets() const;
    void route(const std::vector<ui::RoutedEvent>& events);
    render::Rect controlRect(model::ControlId id) const;
    ui::Control* focusedEntry();
    // When the entry gains the focus its text is selected, so typing replaces it.
    void syncFocus();

    model::World world_;
    platform::Glyphs& glyphs_;
    ui::Router router_;
    std::optional<std::string> copied_;
    bool messageOkPressed_ = false;
    bool entryHadFocus_ = false;
};

// Ids of the router's targets.
int encode(Hit hit);
Hit decode(int id);

} // namespace app
