/*
 * Builds JSON values in place and prints them as compact text, without spaces or line breaks. add
 * and push hand back the element they stored, so a nested object or array can be filled after it
 * is attached. str walks the tree through write, which sends both keys and string values through
 * quote, and equality compares that same text.
 */
#include "app/json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace app {

// The value must already hold an Object, as one from object() does, or std::get throws. Keys are
// not checked for duplicates: both members are kept and printed. A later add to the same object
// may move its members, so use the returned reference before then.
Json& Json::add(std::string key, Json value) {
    auto& o = std::get<Object>(v);
    o.emplace_back(std::move(key), std::move(value));
    return o.back().second;
}

Json& Json::push(Json value) {
    auto& a = std::get<Array>(v);
    a.push_back(std::move(value));
    return a.back();
}

namespace {

void quote(std::string& out, const std::string& s) {
    out += '"';
    // Unsigned, so that UTF-8 bytes from 0x80 up do not count as below 0x20; they pass through
    // unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                // Room for the six characters of the escape and the ending null.
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void write(std::string& out, const Json& j) {
    if (std::holds_alternative<std::nullptr_t>(j.v))
        out += "null";
    else if (const bool* b = std::get_if<bool>(&j.v))
        out += *b ? "true" : "false";
    else if (const double* d = std::get_if<double>(&j.v)) {
        // Counts and money are whole numbers and read best as plain digits (100000, not
        // 1e+05); other numbers keep their shortest form.
        const bool whole = std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 1e17;
        char buf[32];
        auto [p, ec] = whole ? std::to_chars(buf, buf + sizeof buf, *d, std::chars_format::fixed)
                             : std::to_chars(buf, buf + sizeof buf, *d);
        out.append(buf, ec == std::errc() ? p : buf);
    } else if (const auto* s = std::get_if<std::string>(&j.v))
        quote(out, *s);
    else if (const auto* a = std::get_if<Json::Array>(&j.v)) {
        out += '[';
        for (size_t i = 0; i < a->size(); ++i) {
            if (i) out += ',';
            write(out, (*a)[i]);
        }
        out += ']';
    } else if (const auto* o = std::get_if<Json::Object>(&j.v)) {
        out += '{';
        for (size_t i = 0; i < o->size(); ++i) {
            if (i) out += ',';
            quote(out, (*o)[i].first);
            out += ':';
            write(out, (*o)[i].second);
        }
        out += '}';
    }
}

} // namespace

std::string Json::str() const {
    std::string out;
    write(out, *this);
    return out;
}

bool Json::operator==(const Json& o) const {
    // Members in another order compare unequal, while Json(1) and Json(1.0) are equal, both being
    // doubles.
    return str() == o.str();
}

} // namespace app
