#pragma once
// What the screen draws over the game for the player's sake, outside every box: the outline of
// the selected car, the warning outline of the cars a street-traffic collision holds, and the
// box that says the game is paused. None of it is drawn into a box, so the game's pictures and
// what they leave behind never change.

#include <string_view>
#include <vector>

#include "app/world.h"
#include "ui/draw.h"

namespace app {

struct Outline {
    int car = 0;
    render::Rect rect; // the ring's outer edge, in play-field pixels
    bool warning = false;
    bool refused = false; // the selected car's last move was refused: it wears the frame
    friend bool operator==(const Outline&, const Outline&) = default;
};

// The selected car while it can be driven (a dotted outline two pixels outside its box, or
// outside the part of it still drawn as it departs and shrinks), and
// each car a street-traffic collision hit while the collision holds the lot (a wider ring in
// warning colours just outside that).
std::vector<Outline> carOutlines(const model::World& w);

// Black and white dots for the selected car, which show on every car and on the grey lot, red
// and white while a refused move has framed it, so the frame is not taken for the outline;
// red and yellow dots, two rings wide, for a car hit by the traffic.
void drawOutline(ui::Canvas cv, render::Rect clip, const Outline& o);

// The text of the pause box, drawn as a message box.
inline constexpr std::string_view kPausedText = "Paused\r\n\r\nPress P, or click, to go on.";

} // namespace app
