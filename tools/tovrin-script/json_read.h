#pragma once
// Reading JSON back, as the headless driver does with the dump and the values of its scripts:
// the parser, paths into a value and the first place where two values part.

#include <charconv>
#include <optional>
#include <string>

#include "app/json.h"

namespace app {

// The double at the start of [first, last), as std::from_chars reads it; where the C++ library
// has no from_chars for doubles (libc++ for WebAssembly), the same characters go to strtod: an
// optional minus, digits with an optional fraction and exponent, or inf and nan.
std::from_chars_result readDouble(const char* first, const char* last, double& d);

// The value at a dotted path ("state.phase", "piccar.3.left"), or nothing.
const Json* find(const Json& value, const std::string& path);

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
