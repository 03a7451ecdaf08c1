#pragma once
// What the command line asks of the files before any window shows, so that a mistake in it is
// told at once: the data folder made ready, the recording opened, the seed chosen.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>

#include "platform/command_line.h"

namespace platform {

// The recording's file, which remembers why a write to it failed.
class RecordingFile : public std::ostream {
  public:
    using std::ostream::ostream;
    // Why a write failed ("No space left on device"), or nothing while every write went in.
    virtual std::string fault() const = 0;
};

struct Session {
    std::unique_ptr<RecordingFile> record; // the recording, when the session is recorded
    std::optional<uint64_t> seed;          // always set when recording: a recording replays from it
};

// Why `path` cannot be written over by a recording, or nothing when it can: it is missing, empty
// or a recording already (its first line says so; at most 256 bytes are read). Anything but a
// regular file is refused, and so is every file of /proc, /sys and the like, which say they are
// regular and hold no bytes. Nothing is made or changed.
std::optional<std::string> refuseRecording(const std::string& path);

// The session, or the line that tells the player what went wrong (without the program's name).
// A recording is written to a temporary file beside it and takes its name at its first line.
std::variant<Session, std::string> prepareSession(const Options& options);

} // namespace platform
