#pragma once
// The picture of the whole play field at one scale, kept between frames so that a frame draws
// only what changed since the last one. None of it is game state: drawing changes nothing in the
// game, and the frame is the same whatever was drawn before it.

#include <array>
#include <string>
#include <vector>

#include "app/overlays.h"
#include "model/layout.h"
#include "render/bitmap.h"
#include "render/sprites.h"
#include "ui/control.h"

namespace app {

class Game;

class Screen {
  public:
    // Brings the frame up to date with the game at scale k (1 to 4), from the sprites of that
    // scale. Returns the rectangles drawn, in play-field pixels; none when nothing changed.
    const std::vector<render::Rect>& draw(const Game& game, int k, const render::Sprites& art);
    // The next draw draws everything (the window lost its picture).
    void invalidate() { whole_ = true; }

    const render::Bitmap& frame() const { return frame_; }
    int scale() const { return k_; }

  private:
    // A box as last drawn, and its drawn image at the frame's scale.
    struct BoxSeen {
        bool known = false;
        bool shown = false;
        render::Rect outer;
        render::Rect inner; // where its drawable area shows
        bool framed = false;
        render::Rgb back;
        uint32_t seq = 0;
        render::Bitmap image;
        bool imageValid = false;
        int imageW = 0, imageH = 0;
        uint32_t imageSeq = 0;
    };
    // How a control looks, but for its text.
    struct Look {
        render::Rect rect;
        ui::Font font;
        render::Rgb fore, back;
        ui::Align align = ui::Align::left;
        bool border = false, cutLongWords = false, enabled = false, pressed = false;
        bool focused = false;
        int caret = 0, anchor = 0, scrollY = 0;
        ui::Drag drag = ui::Drag::none;
        bool operator==(const Look&) const = default;
    };
    struct ControlSeen {
        bool shown = false;
        Look look;
        std::string text;
    };
    // The play field, the cars, the customers, the bus, the policeman and the panels.
    static constexpr int kBoxCount = 1 + render::kCars + render::kCustomers + 2 + model::kPanels;

    void damage(render::Rect r);
    void watchBoxes(const Game& game);
    void watchControls(const Game& game);
    void watchMessage(const Game& game);
    void watchAroundRules(const Game& game);
    const render::Bitmap& image(const Game& game, int box);
    void paint(const Game& game, render::Rect area);

    int k_ = 0;
    const render::Sprites* art_ = nullptr;
    bool whole_ = false;
    render::Bitmap frame_;
    std::array<BoxSeen, kBoxCount> boxes_;
    std::vector<ControlSeen> controls_;
    bool messageShown_ = false;
    std::string messageText_;
    bool messagePressed_ = false;
    render::Rect messageRect_;
    // What the screen draws over the game around its rules.
    std::vector<Outline> outlines_;
    bool pausedShown_ = false;
    render::Rect pausedRect_;
    bool historyShown_ = false;
    std::vector<render::Rect> damage_;
};

} // namespace app
