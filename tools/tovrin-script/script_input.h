#pragma once
// The lines of a script as they are read from a file or from standard input, each as soon as it
// is whole, within limits: a line or a script without end (`/dev/zero`, `yes`) is stopped, never
// held in memory.

#include <cstddef>
#include <string>

namespace script {

// No line of a script is this long: the longest a recording writes (its closing dump, a history
// file of kHistoryBytes escaped) is some tens of kilobytes.
inline constexpr std::size_t kMaxLineBytes = 4 * 1024 * 1024;
// Days of a recorded session; more is not a script but a runaway stream.
inline constexpr std::size_t kMaxScriptBytes = 256 * 1024 * 1024;

class ScriptInput {
  public:
    // Reads the descriptor `fd`, which stays open: it is the caller's.
    explicit ScriptInput(int fd) : fd_(fd) {}

    enum class Got { line, end, tooLong, tooMuch, failed };
    // The next line, without its line break (LF or CR LF); `end` after the last.
    Got next(std::string& line);

  private:
    bool fill();
    int fd_;
    std::string buf_;
    std::size_t at_ = 0;    // where the unread part of buf_ starts
    std::size_t total_ = 0; // the bytes read so far
    bool eof_ = false, failed_ = false;
};

} // namespace script
