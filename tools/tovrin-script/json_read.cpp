/*
 * Parses JSON text into a Json tree, walks such a tree by dotted path and finds where two trees
 * part. parseJson runs a recursive-descent Parser whose methods share one cursor, i: each starts
 * where the last one stopped and, on success, leaves i just past what it read. A failure travels
 * up as nullopt while its message stays in the Parser. The two comparisons put their paths
 * together on the way back out of the recursion, in the dotted form that find takes.
 */
#include "json_read.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

namespace app {

std::from_chars_result readDouble(const char* first, const char* last, double& d) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, d);
#else
    const auto digits = [&](const char* p) {
        while (p < last && std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
        return p;
    };
    // Ignores the case of the text, so w must be given in lower case; the bound is tested before
    // each character is read.
    const auto word = [&](const char* p, std::string_view w) {
        for (char c : w)
            if (p >= last || std::tolower(static_cast<unsigned char>(*p++)) != c) return false;
        return true;
    };
    const char* p = first < last && *first == '-' ? first + 1 : first;
    const char* end = p;
    // "infinity" has to be tried before its own prefix "inf", or the read would stop after three
    // letters and leave "inity" behind.
    if (word(p, "infinity"))
        end = p + 8;
    else if (word(p, "inf") || word(p, "nan"))
        end = p + 3;
    else {
        const char* whole = digits(p);
        end = whole < last && *whole == '.' ? digits(whole + 1) : whole;
        // One digit is needed on either side of the point: "5." and ".5" pass, "." and a lone
        // minus do not.
        if (end == p || (end == p + 1 && *p == '.')) return {first, std::errc::invalid_argument};
        if (end < last && (*end == 'e' || *end == 'E')) {
            // An exponent counts only when a digit follows: "1e5" is read whole, but in "1e+" the
            // number ends after the 1.
            const char* e = end + 1 < last && (end[1] == '+' || end[1] == '-') ? end + 2 : end + 1;
            if (digits(e) != e) end = digits(e);
        }
    }
    // strtod needs a terminated string, and the copy holds it to the characters accepted above:
    // given all of "0x10" it could read hexadecimal, while here it gets just the 0.
    const std::string text(first, end);
    // strtod leaves errno alone on success, so an ERANGE from earlier would pass for this call's.
    errno = 0;
    d = std::strtod(text.c_str(), nullptr);
    return {end, errno == ERANGE ? std::errc::result_out_of_range : std::errc()};
#endif
}

// An empty path gives the value itself. In "piccar.3.left" the parts start at 0, 7 and 9. The
// result points into `value` and must not outlive it.
const Json* find(const Json& value, const std::string& path) {
    const Json* at = &value;
    size_t pos = 0;
    while (pos <= path.size() && !path.empty()) {
        const size_t dot = path.find('.', pos);
        const std::string part =
            path.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos);
        if (const auto* o = std::get_if<Json::Object>(&at->v)) {
            const Json* next = nullptr;
            // The loop runs on after a match, so the last of duplicate keys wins.
            for (const auto& [k, val] : *o)
                if (k == part) next = &val;
            if (!next) return nullptr;
            at = next;
        } else if (const auto* a = std::get_if<Json::Array>(&at->v)) {
            size_t idx = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), idx);
            // The whole part must be an index inside the array: "3x" stops at the x, and "-1" does
            // not parse as unsigned.
            if (ec != std::errc() || p != part.data() + part.size() || idx >= a->size())
                return nullptr;
            at = &(*a)[idx];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    return at;
}

namespace {

struct Parser {
    const std::string& t;
    size_t i = 0;
    int depth = 0;
    std::string error; // the first fault found, with where it is

    // Returns nullopt so that a caller can report and fail in one statement, whichever optional it
    // returns. i counts from 0, the message from 1.
    std::nullopt_t fault(const std::string& what) {
        if (error.empty()) error = what + " at character " + std::to_string(i + 1);
        return std::nullopt;
    }
    void ws() {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r'))
            ++i;
    }
    // Moves i only on a full match; near the end of the text compare sees fewer characters and
    // simply fails.
    bool lit(std::string_view w) {
        if (t.compare(i, w.size(), w) != 0) return false;
        i += w.size();
        return true;
    }
    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // The byte a \u escape names: exactly four hex digits, no more than 00ff.
    std::optional<char> unicodeEscape() {
        int code = 0;
        for (int k = 0; k < 4; ++k) {
            // Looks ahead without moving i, so a fault points at the first of the four places. For
            // 0041 the code goes 0, 0, 4, 65.
            const int d = i + k < t.size() ? hexDigit(t[i + k]) : -1;
            if (d < 0) return fault("a \\u escape takes four hex digits");
            code = code * 16 + d;
        }
        if (code > 0xFF) return fault("a \\u escape above \\u00ff names no byte");
        i += 4;
        return static_cast<char>(code);
    }
    std::optional<std::string> str() {
        if (i >= t.size() || t[i] != '"') return fault("a string expected");
        ++i;
        std::string out;
        while (i < t.size() && t[i] != '"') {
            char c = t[i++];
            // A backslash that ends the text has nothing to escape; the missing quote is reported
            // after the loop.
            if (c == '\\' && i < t.size()) {
                const char e = t[i++];
                switch (e) {
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'b':
                    c = '\b';
                    break;
                case 'f':
                    c = '\f';
                    break;
                case 'u': {
                    const auto byte = unicodeEscape();
                    if (!byte) return std::nullopt;
                    c = *byte;
                    break;
                }
                // Quote, backslash and slash stand for themselves, and so does a character with no
                // meaning here: \q gives q.
                default:
                    c = e;
                }
            }
            out += c;
        }
        if (i >= t.size()) return fault("a string without its closing quote");
        ++i;
        return out;
    }
    std::optional<Json> value() {
        ws();
        if (i >= t.size()) return fault("a value expected");
        if (lit("null")) return Json();
        if (lit("true")) return Json(true);
        if (lit("false")) return Json(false);
        if (t[i] == '"') {
            auto s = str();
            if (!s) return std::nullopt;
            return Json(std::move(*s));
        }
        if (t[i] == '[' || t[i] == '{') {
            // depth counts the arrays and objects now open, so 64 levels pass and the 65th is
            // refused. It is lowered again even when the inner parse fails.
            if (depth == kMaxJsonDepth)
                return fault("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            ++depth;
            auto v = t[i] == '[' ? array() : object();
            --depth;
            return v;
        }
        double d = 0;
        auto [p, ec] = readDouble(t.data() + i, t.data() + t.size(), d);
        // A number out of range, such as 1e999, is refused here too. i has not moved, so the fault
        // names where the number starts.
        if (ec != std::errc()) return fault("not a value");
        i = static_cast<size_t>(p - t.data());
        return Json(d);
    }
    std::optional<Json> array() {
        ++i;
        Json a = Json::array();
        ws();
        if (i < t.size() && t[i] == ']') return ++i, a;
        for (;;) {
            // After a comma a value must follow, so "[1,]" fails here on the bracket.
            auto v = value();
            if (!v) return std::nullopt;
            a.push(std::move(*v));
            ws();
            if (i < t.size() && t[i] == ',') {
                ++i;
                continue;
            }
            if (i < t.size() && t[i] == ']') {
                ++i;
                return a;
            }
            return fault("a comma or ] expected");
        }
    }
    std::optional<Json> object() {
        ++i;
        Json o = Json::object();
        ws();
        if (i < t.size() && t[i] == '}') return ++i, o;
        for (;;) {
            ws();
            // Keys must be quoted strings; a comma before the closing brace fails here as well.
            auto k = str();
            if (!k) return std::nullopt;
            ws();
            if (i >= t.size() || t[i] != ':') return fault("a colon expected");
            ++i;
            auto v = value();
            if (!v) return std::nullopt;
            o.add(std::move(*k), std::move(*v));
            ws();
            if (i < t.size() && t[i] == ',') {
                ++i;
                continue;
            }
            if (i < t.size() && t[i] == '}') {
                ++i;
                return o;
            }
            return fault("a comma or } expected");
        }
    }
};

} // namespace

std::optional<Json> parseJson(const std::string& text, std::string* why) {
    Parser p{text, 0, 0, {}};
    auto v = p.value();
    p.ws();
    // In "1 2" the value ends after the 1 and i stops at the 2, which gives a fault at character
    // 3.
    if (v && p.i != text.size()) v = p.fault("more after the value");
    if (!v && why) *why = p.error;
    return v;
}

std::optional<std::string> firstDifference(const Json& a, const Json& b) {
    if (a == b) return std::nullopt;
    // An empty rest means the value under the key itself differs, so no dot is added.
    const auto below = [](const std::string& key, const std::optional<std::string>& rest) {
        return rest->empty() ? key : key + "." + *rest;
    };
    const auto* oa = std::get_if<Json::Object>(&a.v);
    const auto* ob = std::get_if<Json::Object>(&b.v);
    if (oa && ob) {
        for (size_t i = 0; i < oa->size() && i < ob->size(); ++i) {
            const auto& [ka, va] = (*oa)[i];
            const auto& [kb, vb] = (*ob)[i];
            // Members are compared by position, so the same keys in another order count as a
            // difference.
            if (ka != kb) return ka;
            if (const auto d = firstDifference(va, vb)) return below(ka, d);
        }
        // All shared positions agree, so one object is longer: its first extra key is the answer.
        return oa->size() > ob->size() ? (*oa)[ob->size()].first : (*ob)[oa->size()].first;
    }
    const auto* aa = std::get_if<Json::Array>(&a.v);
    const auto* ab = std::get_if<Json::Array>(&b.v);
    if (aa && ab) {
        for (size_t i = 0; i < aa->size() && i < ab->size(); ++i)
            if (const auto d = firstDifference((*aa)[i], (*ab)[i]))
                return below(std::to_string(i), d);
        // The shorter length is the index of the first element that just one array has: 2 for
        // lengths 2 and 3.
        return std::to_string(std::min(aa->size(), ab->size()));
    }
    // Different kinds, or unequal plain values, part at this very place.
    return std::string();
}

std::optional<std::string> firstDifferenceIn(const Json& got, const Json& want) {
    const auto below = [](const std::string& key, const std::optional<std::string>& rest) {
        return rest->empty() ? key : key + "." + *rest;
    };
    const auto* og = std::get_if<Json::Object>(&got.v);
    const auto* ow = std::get_if<Json::Object>(&want.v);
    if (og && ow) {
        // A named member, not a structured binding: the browser edition's clang cannot capture one.
        for (const auto& member : *ow) {
            const std::string& key = member.first;
            // Looked up by name, so order does not matter and keys found only in `got` are passed
            // over, at every depth.
            const auto g =
                std::find_if(og->begin(), og->end(), [&](const auto& m) { return m.first == key; });
            if (g == og->end()) return key;
            if (const auto d = firstDifferenceIn(g->second, member.second)) return below(key, d);
        }
        return std::nullopt;
    }
    const auto* ag = std::get_if<Json::Array>(&got.v);
    const auto* aw = std::get_if<Json::Array>(&want.v);
    if (ag && aw) {
        for (size_t i = 0; i < ag->size() && i < aw->size(); ++i)
            if (const auto d = firstDifferenceIn((*ag)[i], (*aw)[i]))
                return below(std::to_string(i), d);
        if (ag->size() == aw->size()) return std::nullopt;
        // Extra elements count, unlike extra keys: [1,2] against a wanted [1] gives "1".
        return std::to_string(std::min(ag->size(), aw->size()));
    }
    if (got == want) return std::nullopt;
    return std::string();
}

} // namespace app
