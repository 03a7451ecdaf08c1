#pragma once
// The picture of the whole play field at one scale, kept between frames so that a frame draws
// only what changed since the last one. None of it is game state: drawing changes nothing in the
// game, and the frame is the same whatever was drawn before it.

#include <array>
#include <string>
#include <vector>

#include "app/history_screen.h"
#include "app/layout.h"
#include "app/overlays.h"
#include "app/sound_overlay.h"
#include "app/stacking.h"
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
    // A control as last drawn: where, whether it had the focus, and the control itself, of
    // which the members its picture depends on are compared (see kLookMembers in screen.cpp).
    struct ControlSeen {
        bool shown = false;
        render::Rect rect;
        bool focused = false;
        ui::Control control;
    };

    void damage(render::Rect r);
    void watchBoxes(const Game& game);
    void watchControls(const Game& game);
    void watchMessage(const Game& game);
    void watchAroundRules(const Game& game);
    const render::Bitmap& image(const model::StackedBox& s);
    void paint(const Game& game, render::Rect area);

    int k_ = 0;
    const render::Sprites* art_ = nullptr;
    bool whole_ = false;
    render::Bitmap frame_;
    std::array<BoxSeen, model::kBoxes> boxes_; // by depth in the stacking order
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
    SoundLook soundShown_;
    journal::HistoryPage historyPage_;
    HistoryPicture history_; // the view, drawn once for what it shows
    std::vector<render::Rect> damage_;
};

} // namespace app
