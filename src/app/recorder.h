#pragma once
// A session written down while it is played, as a tovrin-script script: every input the game
// is given and every step of its clock, so that the script feeds the same calls at the same
// steps. It starts from the same seed and history file and ends by checking the whole state
// and the history file, so replaying a recording proves itself. Its first line names the form
// it is written in, and every kHashEvery steps of the clock it checks the state's hash, so a
// replay that goes astray says at which step.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "app/json.h"
#include "storage/storage.h"

namespace app {

// The form recordings are written in: 1 had no version line and no hashes, 2 adds both, 3 adds
// the `history` line for a history file that was there but could not be read. A replay reads
// its own form and every older one.
inline constexpr int kRecordingFormat = 3;
// The clock's steps between two checks of the state's hash (ten seconds of play).
inline constexpr int64_t kHashEvery = 640;

// The hash of what decides the game's course from here on: the clock, the state record, the
// boxes, the panels shown, the captions and the timers, as the dump gives them: the part of the
// dump that a recording of the form `form` hashes (hashedPart). The logs of what was played
// and shown so far (sounds, beeps, messages) are left out: they follow from the rest. FNV-1a
// of its JSON text, 64 bits, the same on every machine.
uint64_t stateHash(const model::World& w, int form = kRecordingFormat);

// The part of a dump that a recording of form `form` hashes: the fields that form names, each
// where the dump has it. What a form names never changes, so a field the dump gains later
// leaves the hashes of every recording written before true.
Json hashedPart(const Json& dumped, int form);

// The script lines a recording has of its own: "recording FORMAT game VERSION" on its first
// line, "expecthash STEP HASH" every kHashEvery steps.
bool isRecordingCommand(const std::string& command);

// What a replay makes of such a line, given as words: nothing when the game agrees with it;
// else the one-line reason and the status to exit with (2: a form newer than this program
// reads, or a malformed line; 1: the replay has gone another way than the session). `form` is
// the form the script is written in: a "recording" line sets it, and the hashes are checked by
// its list (1, a script without that line, checks them by the oldest list that has hashes).
struct RecordingMismatch {
    int status;
    std::string message;
};
std::optional<RecordingMismatch> checkRecordingLine(const std::vector<std::string>& words,
                                                    const model::World& w, int& form);

class Recorder {
  public:
    // Passes every call on to `game`, and writes it to `out` unless that is null. Each line is
    // flushed as it is written, so a session cut short leaves what was played until then.
    Recorder(Game& game, std::ostream* out);

    // The opening lines: the form and the game's version, the seed of the random draws, the history
    // file as the game finds it now (its bytes, and what stood there when it was not a file it
    // could read), and the sound level when the player has one of their own.
    void begin(uint64_t seed);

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
    void end();

    // Whether a line could not be written in full (a full disk, a failing device): the
    // recording stops there and cannot replay the session.
    bool writeFailed() const { return writeFailed_; }

  private:
    void write(const std::string& line);
    // The history's bytes as the game reads them, as fileValue gives a file's.
    Json historyValue();
    // The opening lines that set the history up: its bytes, and what stood there instead of a
    // file the game could read.
    std::vector<std::string> historyLines();
    Game& game_;
    std::ostream* out_;
    int64_t hashedAt_ = 0; // the clock's step of the last hash written
    bool writeFailed_ = false;
    long pendingSteps_ = 0; // steps not written yet: they go out as one tick before the next line
};

// The script line that sets a sound level: "sound 70", or "sound 70 muted".
std::string soundLine(services::SoundLevel level);

// The bytes of a file as a JSON string, at most `limit` of them, or null when there is no regular
// file to read (nothing there, a folder, a pipe, a device): the form tovrin-script's expectfile
// and writefile take. The read never waits.
Json fileValue(const std::string& path, std::size_t limit = SIZE_MAX);
// The same of the file `name` in a storage.
Json fileValue(storage::Storage& files, std::string_view name, std::size_t limit);

} // namespace app
