#pragma once
// SDL's input events made the game's: the field's mouse buttons and keys, each passed on to the
// game through the recorder.

union SDL_Event;

namespace app {
class Recorder;
class Game;
} // namespace app

namespace platform {

class Window;

// Passes one input event on to the game, mapped to the play field. True when it asks the game
// to end at once: a quit, or the window's own close request.
bool passOn(const SDL_Event& ev, const Window& win, app::Game& game, app::Recorder& input);

} // namespace platform
