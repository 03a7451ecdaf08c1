/*
 * Splits the bytes of a descriptor into lines. next() looks for a line break in the buffer and
 * calls fill() for one more chunk while there is none. fill() remembers the end of input and a
 * read error, so it never reads again after either.
 */
#include "script_input.h"

#include <cerrno>

#include <unistd.h>

namespace script {

bool ScriptInput::fill() {
    if (eof_ || failed_) return false;
    if (at_ > 0) buf_.erase(0, at_), at_ = 0;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            failed_ = true;
            return false;
        }
        if (n == 0) {
            eof_ = true;
            return false;
        }
        buf_.append(chunk, static_cast<std::size_t>(n));
        total_ += static_cast<std::size_t>(n);
        return true;
    }
}

ScriptInput::Got ScriptInput::next(std::string& line) {
    std::size_t searched = at_;
    for (;;) {
        const std::size_t nl = buf_.find('\n', searched);
        if (nl != std::string::npos) {
            if (nl - at_ > kMaxLineBytes) return Got::tooLong;
            line.assign(buf_, at_, nl - at_);
            at_ = nl + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Got::line;
        }
        if (buf_.size() - at_ > kMaxLineBytes) return Got::tooLong;
        // Reached only when no whole line is buffered, so lines already read are handed out before
        // the script is stopped.
        if (total_ > kMaxScriptBytes) return Got::tooMuch;
        // With at_ 10 and 15 bytes buffered this gives 5, the first new byte once fill() has
        // dropped the 10 used ones.
        searched = buf_.size() - at_; // relative to at_, which fill() moves to 0
        if (!fill()) {
            if (failed_) return Got::failed;
            if (at_ == buf_.size()) return Got::end;
            // The last line may lack its line break.
            line.assign(buf_, at_, std::string::npos);
            at_ = buf_.size();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return Got::line;
        }
    }
}

} // namespace script
