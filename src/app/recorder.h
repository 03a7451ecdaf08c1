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

// The form recordings are written in: 1 had no version line and no hashes, 2 adds both. A
// replay reads its own form and every older one.
inline constexpr int kRecordingFormat = 2;
// The clock's steps between two checks of the state's hash (ten seconds of play).
inline constexpr int64_t kHashEvery = 640;

// The hash of what decides the game's course from here on: the clock, the state record, the
// boxes, the panels shown, the captions and the timers, as the dump gives them. The logs of
// what was played and shown so far (sounds, beeps, messages) are left out: they follow from
// the rest. FNV-1a of their JSON text, 64 bits, the same on every machine.
uint64_t stateHash(const model::World& w);

// The script lines a recording has of its own: "recording FORMAT game VERSION" on its first
// line, "expecthash STEP HASH" every kHashEvery steps.
bool isRecordingCommand(const std::string& command);

// What a replay makes of such a line, given as words: nothing when the game agrees with it;
// else the one-line reason and the status to exit with (2: a form newer than this program
// reads, or a malformed line; 1: the replay has gone another way than the session).
struct RecordingMismatch {
    int status;
    std::string message;
};
std::optional<RecordingMismatch> checkRecordingLine(const std::vector<std::string>& words,
                                                    const model::World& w);

class Recorder {
  public:
    // Passes every call on to `game`, and writes it to `out` unless that is null. Each line is
    // flushed as it is written, so a session cut short leaves what was played until then.
    Recorder(Game& game, std::ostream* out);

    // The opening lines: the form and the game's version, the seed of the random draws, the history
    // file's bytes now, and the sound level when the player has one of their own.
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

    // Whether a line could not be written in full (a full disk, a failing device): the
    // recording stops there and cannot replay the session.
    bool writeFailed() const { return writeFailed_; }

    // Where begin and end read the history from, under the name they are given: the page's
    // storage. Without it, the desktop's file at the path they are given.
    void readHistoryFrom(storage::Storage& files) { history_ = &files; }

  private:
    void write(const std::string& line);
    Json historyValue(const std::string& path);
    Game& game_;
    std::ostream* out_;
    storage::Storage* history_ = nullptr;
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
