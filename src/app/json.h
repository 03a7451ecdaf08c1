#pragma once
// A small JSON value: enough to print the state dump and to look paths up in it.

#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

// The double at the start of [first, last), as std::from_chars reads it; where the C++ library
// has no from_chars for doubles (libc++ for WebAssembly), the same characters go to strtod: an
// optional minus, digits with an optional fraction and exponent, or inf and nan.
std::from_chars_result readDouble(const char* first, const char* last, double& d);

struct Json {
    using Array = std::vector<Json>;
    using Object = std::vector<std::pair<std::string, Json>>; // keeps the keys in order
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> v;

    Json() : v(nullptr) {}
    Json(bool b) : v(b) {}
    Json(int n) : v(static_cast<double>(n)) {}
    Json(long n) : v(static_cast<double>(n)) {}
    Json(long long n) : v(static_cast<double>(n)) {}
    Json(double d) : v(d) {}
    Json(const char* s) : v(std::string(s)) {}
    Json(std::string s) : v(std::move(s)) {}
    static Json array() {
        Json j;
        j.v = Array{};
        return j;
    }
    static Json object() {
        Json j;
        j.v = Object{};
        return j;
    }

    Json& add(std::string key, Json value); // object member
    Json& push(Json value);                 // array element
    // The value at a dotted path ("state.phase", "piccar.3.left"), or nothing.
    const Json* find(const std::string& path) const;
    std::string str() const;
    bool operator==(const Json& o) const;
};

// Nesting deeper than this is refused: the dump nests three levels, and a reader that recurses
// must stop long before the stack does.
inline constexpr int kMaxJsonDepth = 64;

// Parses one JSON value; nothing when the text isn't JSON, and then `why`, when given, tells
// what is wrong and at which character (counted from 1). Strings hold bytes: a \u escape names
// one, from \u0000 to \u00ff.
std::optional<Json> parseJson(const std::string& text, std::string* why = nullptr);

// The dotted path of the first place where the two values differ ("" for the values
// themselves), or nothing when they are equal.
std::optional<std::string> firstDifference(const Json& a, const Json& b);

// The same for an expectation written before `got` gained keys: objects are compared on the keys
// `want` names alone (one it names that `got` lacks differs), arrays element by element and on
// their length, other values whole.
std::optional<std::string> firstDifferenceIn(const Json& got, const Json& want);

} // namespace app
