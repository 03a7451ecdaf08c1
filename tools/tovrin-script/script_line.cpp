/*
 * Cuts a script line into words and turns single words into typed values. The Line constructor
 * records each word with its offset, so the text behind a word can be had again with its blanks
 * intact. The converters take a word whole or refuse it: trailing characters make a Failure with
 * code 2, and callers test the Result before they read it. Only the screen size is read loosely,
 * and it answers with an empty optional instead of a Failure.
 */
#include "script_line.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "json_read.h"

namespace script {

namespace {

// The blanks that separate words: those of the "C" locale, as a stream reads words.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

// "key  a" gives the words "key" and "a" with starts 0 and 5. Both vectors grow together, so one
// index serves both.
Line::Line(std::string text) : text_(std::move(text)) {
    size_t at = 0;
    while (at < text_.size()) {
        if (isBlank(text_[at])) {
            ++at;
            continue;
        }
        const size_t start = at;
        while (at < text_.size() && !isBlank(text_[at]))
            ++at;
        starts_.push_back(start);
        words_.push_back(text_.substr(start, at - start));
    }
}

// k must be below size(), as neither vector checks it.
std::string Line::after(size_t k) const {
    return text_.substr(starts_[k] + words_[k].size());
}

// Just one separator is dropped: after "say" in "say  hi" comes " hi", with its second blank kept.
// The empty case returns early because substr(1) on an empty string is out of range.
std::string Line::textAfter(size_t k) const {
    const std::string rest = after(k);
    return rest.empty() ? rest : rest.substr(1);
}

std::string shown(const std::string& text) {
    constexpr size_t kShown = 80;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "...";
}

std::string cut(const std::string& text) {
    constexpr size_t kCut = 200;
    return text.size() <= kCut
               ? text
               : text.substr(0, kCut) + "... (" + std::to_string(text.size()) + " characters)";
}

Result<int> toInt(const std::string& s) {
    long v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // On overflow from_chars still moves p past all the digits, so a number too large passes here
    // and is reported as out of range below, while "12x" stops here.
    if (p != s.data() + s.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        return malformed("not a whole number: " + s);
    if (ec != std::errc() || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        return malformed("out of range: " + s);
    return static_cast<int>(v);
}

Result<double> toDouble(const std::string& s) {
    double v = 0;
    auto [p, ec] = app::readDouble(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return malformed("not a number: " + shown(s));
    return v;
}

Result<uint8_t> toByte(const std::string& s) {
    const Result<int> v = toInt(s);
    if (!v) return v.failure();
    if (*v < 0 || *v > 255)
        return malformed("a colour channel is a whole number from 0 to 255: " + s);
    return static_cast<uint8_t>(*v);
}

Result<bool> toBool(const std::string& s) {
    if (s == "true" || s == "1") return true;
    if (s == "false" || s == "0") return false;
    return malformed("not true or false: " + s);
}

Result<uint64_t> toSeed(const std::string& s) {
    uint64_t n = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size())
        return malformed("a seed is a whole number from 0 to 18446744073709551615: " + s);
    return n;
}

Result<app::Json> jsonOf(const std::string& text) {
    std::string why;
    auto value = app::parseJson(text, &why);
    if (!value) return malformed("not a JSON value (" + why + "): " + shown(text));
    return std::move(*value);
}

// For "piccar(3)" the bracket is at 6 and the length is 9, so one character from 7 on is the
// index. Empty brackets fail in toInt.
Result<std::pair<std::string, int>> splitIndex(const std::string& name) {
    const size_t open = name.find('(');
    if (open == std::string::npos) return std::pair{name, -1};
    if (name.back() != ')') return malformed("malformed name: " + name);
    const Result<int> index = toInt(name.substr(open + 1, name.size() - open - 2));
    if (!index) return index.failure();
    return std::pair{name.substr(0, open), *index};
}

Result<std::string> workingFile(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        return malformed("not a file of the working folder: " + name);
    return name;
}

namespace {

// One side of "WxH" as std::stoi reads it.
std::optional<int> screenSide(const std::string& s) {
    size_t at = 0;
    while (at < s.size() && isBlank(s[at]))
        ++at;
    // from_chars takes no plus sign, so it is skipped here, but not before a minus: "+-5" must
    // fail, not read as -5.
    if (at < s.size() && s[at] == '+' && at + 1 < s.size() && s[at + 1] != '-') ++at;
    int v = 0;
    const auto [p, ec] = std::from_chars(s.data() + at, s.data() + s.size(), v);
    if (ec != std::errc()) return std::nullopt;
    return v;
}

} // namespace

// The first x divides the sides, so "640x480x2" gives 640 and 480.
std::optional<std::pair<int, int>> parseScreen(const std::string& s) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto w = screenSide(s.substr(0, x)), h = screenSide(s.substr(x + 1));
    if (!w || !h || *w <= 0 || *h <= 0 || *w > 8192 || *h > 8192) return std::nullopt;
    return std::pair{*w, *h};
}

} // namespace script
