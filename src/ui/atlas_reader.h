#pragma once
// Reads a glyph atlas's little-endian fields, remembering when it ran past the end.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ui {

struct AtlasReader {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool failed = false;

    bool need(size_t n) {
        if (failed || bytes.size() - at < n) failed = true;
        return !failed;
    }
    unsigned u8() { return need(1) ? bytes[at++] : 0; }
    unsigned u16() {
        if (!need(2)) return 0;
        const unsigned v = bytes[at] | bytes[at + 1] << 8;
        at += 2;
        return v;
    }
    int i16() { return static_cast<int16_t>(static_cast<uint16_t>(u16())); }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | static_cast<uint32_t>(u16()) << 16;
    }
    // The next n bytes, or none when fewer are left.
    std::span<const uint8_t> take(size_t n) {
        if (!need(n)) return {};
        const auto s = bytes.subspan(at, n);
        at += n;
        return s;
    }
    std::string text(size_t n) {
        const auto s = take(n);
        return {reinterpret_cast<const char*>(s.data()), s.size()};
    }
};

} // namespace ui
