#pragma once
// The loop that plays the game in its window: the clock kept to real time, input passed on,
// only what changed shown, and the player's settings kept as they change.

#include <string>

#include "settings/settings.h"

namespace app {
class Game;
class Recorder;
} // namespace app

namespace assets {
class Catalogue;
}

namespace platform {

class Window;

// Where the player's settings are kept, and what they were when the game started.
struct KeptSettings {
    std::string file; // empty: there is nowhere to keep them
    settings::Settings saved;
};

// Plays until the game ends, a quit signal comes or the window is closed; every input and step
// goes through `input`. The settings are written when the sound or the full screen changes,
// and at the end. Without art to draw the field with, it leaves as a closed window does; the
// exit status: 0, or 1 when the art went missing.
int play(app::Game& game, app::Recorder& input, Window& win, assets::Catalogue& art,
         KeptSettings kept);

} // namespace platform
