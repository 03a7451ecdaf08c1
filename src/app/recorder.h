#pragma once
// A session written down while it is played, as a tovrin-script script: every input the game
// is given and every step of its clock, so that the script feeds the same calls at the same
// steps. It starts from the same seed and history file and ends by checking the whole state
// and the history file, so replaying a recording proves itself.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/game.h"
#include "app/json.h"

namespace app {

class Recorder {
  public:
    // Passes every call on to `game`, and writes it to `out` unless that is null. Each line is
    // flushed as it is written, so a session cut short leaves what was played until then.
    Recorder(Game& game, std::ostream* out);

    // The opening lines: the seed of the random draws, the history file's bytes now, and the
    // sound level when the player has one of their own.
    void begin(uint64_t seed, const std::string& historyPath);

    void mouseDown(int x, int y, int button);
    void mouseUp(int x, int y, int button);
    void mouseMove(int x, int y);
    void wheel(int x, int y, int notches);
    void key(ui::Key k, bool shift);
    void keyUp(ui::Key k);
    void typeText(const std::string& text);
    void closeWindow();
    void focusLost();
    void step();

    // The closing lines: the steps since the last input, then the checks of the history file
    // and of the whole state as they are now.
    void end(const std::string& historyPath);

  private:
    void write(const std::string& line);
    Game& game_;
    std::ostream* out_;
    long pendingSteps_ = 0; // steps not written yet: they go out as one tick before the next line
};

// The script line that sets a sound level: "sound 70", or "sound 70 muted".
std::string soundLine(services::SoundLevel level);

// The bytes of a file as a JSON string, at most `limit` of them, or null when there is no regular
// file to read (nothing there, a folder, a pipe, a device): the form tovrin-script's expectfile
// and writefile take. The read never waits.
Json fileValue(const std::string& path, std::size_t limit = SIZE_MAX);

} // namespace app
