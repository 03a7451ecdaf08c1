#pragma once
// A small JSON value: enough to build the state dump and print it. The headless driver reads
// it back (tools/tovrin-script/json_read.h).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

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
    std::string str() const;
    bool operator==(const Json& o) const;
};

} // namespace app
