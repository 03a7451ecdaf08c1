#pragma once
// A line of a script cut into words, and the readers of its arguments. A malformed argument is
// not an exception but a Failure returned: the driver also runs where exceptions are off.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "json_read.h"

namespace script {

// Why a line stops the script, and the status the script exits with: 2 for a malformed line,
// 1 for a check that failed.
struct Failure {
    int code;
    std::string message;
};
inline Failure malformed(std::string message) {
    return {2, std::move(message)};
}
inline Failure mismatch(std::string message) {
    return {1, std::move(message)};
}

// What running a line comes to: nothing when it ran, or why it stopped the script.
using Status = std::optional<Failure>;

// A value read from a line, or why it could not be.
template <typename T> class Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Failure failure) : v_(std::move(failure)) {}

    explicit operator bool() const { return std::holds_alternative<T>(v_); }
    // Only once the result is known to hold a value, or a failure.
    const T& operator*() const { return *std::get_if<T>(&v_); }
    T& operator*() { return *std::get_if<T>(&v_); }
    const T* operator->() const { return std::get_if<T>(&v_); }
    const Failure& failure() const { return *std::get_if<Failure>(&v_); }

  private:
    std::variant<T, Failure> v_;
};

// The words of a line, each with where it starts, so the free text after a word is taken from
// the line as written.
class Line {
  public:
    explicit Line(std::string text);

    size_t size() const { return words_.size(); }
    bool empty() const { return words_.empty(); }
    const std::string& operator[](size_t k) const { return words_[k]; }
    const std::vector<std::string>& words() const { return words_; }
    // The line after the end of word k, blanks included.
    std::string after(size_t k) const;
    // The line after word k and the one character that follows it; empty when nothing follows.
    std::string textAfter(size_t k) const;

  private:
    std::string text_;
    std::vector<std::string> words_;
    std::vector<size_t> starts_;
};

// Text of the script in a message: a line may be of any length, a message is one short line.
std::string shown(const std::string& text);
// A value in the message of a failed check: long enough to see where it differs, never a flood.
std::string cut(const std::string& text);

Result<int> toInt(const std::string& s);
Result<double> toDouble(const std::string& s); // finite only
Result<uint8_t> toByte(const std::string& s);  // a colour channel, 0 to 255
Result<bool> toBool(const std::string& s);     // true, false, 1 or 0
Result<uint64_t> toSeed(const std::string& s);
Result<app::Json> jsonOf(const std::string& text);
// "piccar(3)" -> ("piccar", 3); "cmdnewday" -> ("cmdnewday", -1).
Result<std::pair<std::string, int>> splitIndex(const std::string& name);
// A file of the working folder: scripts name no other.
Result<std::string> workingFile(const std::string& name);

// "WxH" as std::stoi reads each side (leading blanks and a sign allowed, anything after the
// digits ignored), within 1 to 8192; none otherwise.
std::optional<std::pair<int, int>> parseScreen(const std::string& s);

} // namespace script
