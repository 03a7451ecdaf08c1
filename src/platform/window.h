#pragma once
// The game's window: full screen or a resizable window (F11 and Alt+Enter switch), the play field
// drawn at the largest whole scale the window allows and centred on teal, the mouse mapped back
// to field pixels, and only what changed uploaded and shown.

#include <memory>
#include <string>

#include "app/screen.h"
#include "assets/catalogue.h"
#include "render/placement.h"

union SDL_Event;

namespace app {
class Game;
}

namespace platform {

class Window {
  public:
    // Opens the window on the whole screen, or (windowed) as a window whose field fits 90 % of
    // the desktop at the largest whole scale; `icon` is the window's icon. ok() tells whether it
    // opened, error() why not. A window size kept from an earlier run (`width` x `height`, when
    // both are given) is the size of the window instead, brought inside the screen and never
    // below 640 x 480.
    Window(bool windowed, const render::Bitmap& icon, int width = 0, int height = 0);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const;
    const std::string& error() const { return error_; }
    // Gives the window this icon instead, with its alpha: transparent round the car.
    void setIcon(const assets::RgbaPicture& icon);

    // Takes the events that are the window's own: resizing, exposure, and the keys that switch
    // between full screen and a window. True when the event was one of those keys.
    bool handle(const SDL_Event& ev);
    // The field pixel under a mouse position given in window coordinates.
    render::Point toField(int x, int y) const;
    // What a call of show() did.
    enum class Shown {
        picture,        // it drew and showed what changed
        nothingChanged, // nothing had changed: nothing to draw
        artMissing,     // no scale of the art could be had: nothing can be drawn (told once)
        failed,         // SDL refused to take the picture (told once): tried again whole
    };
    // Draws what changed in the game since the last call and shows it; nothing when nothing did.
    Shown show(const app::Game& game, assets::Catalogue& art);

    // What the settings keep: whether it fills the screen, and its size as a window (the size
    // it goes back to when it fills the screen).
    bool fullScreen() const;
    render::Point windowSize() const;
    void setTitle(const std::string& title);
    // The field as it was last shown, at the scale it shows at: the frame itself, or the frame
    // of the largest scale of the art magnified to it, pixel by pixel.
    render::Bitmap fieldPicture() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

} // namespace platform
