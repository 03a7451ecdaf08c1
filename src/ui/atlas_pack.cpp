/*
 * Converts a glyph atlas between its plain form and the stored one, in which the fields are
 * deflated and the coverage becomes WebP strips. Both directions run the same `walk` over the
 * fields: packing takes each face's coverage out of the plain bytes, and unpacking puts the
 * decoded coverage back in the same place. Both also use `stripWidth` and `strips`, so the layout
 * of the pictures follows from the glyph sizes. Changing the result of either helper changes the
 * file format, and files packed before would no longer unpack.
 */
#include "ui/atlas_pack.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include <stb/stb_image.h> // its zlib decoder, compiled in with the PNG reader
#include <webp/decode.h>

#include "ui/atlas_reader.h"

namespace ui {

namespace {

constexpr char kMagic[] = "TVGLYPHW";
constexpr size_t kMagicSize = sizeof kMagic - 1;
// The largest atlas a stored file may unpack to (the 4x one is under 10 MB): a damaged or
// hostile size is refused before anything is allocated for it.
constexpr size_t kMaxAtlasBytes = size_t{64} << 20;

using Reader = AtlasReader;

// Low byte first, whatever the machine's own order: 0x1234 is written as 34 12.
void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

struct Size {
    int width, height;
};

// Copies the atlas's fields from `in` to `out` up to each face's coverage and hands that face's
// glyph sizes to `coverage`, which deals with the coverage; false when the fields end early or
// `coverage` fails.
bool walk(Reader& in, std::vector<uint8_t>& out,
          const std::function<bool(const std::vector<Size>&)>& coverage) {
    const auto copy = [&](size_t n) {
        const auto s = in.take(n);
        out.insert(out.end(), s.begin(), s.end());
        return !in.failed;
    };
    const auto copy16 = [&] {
        const unsigned v = in.u16();
        put16(out, v);
        return v;
    };
    if (!copy(8)) return false;
    const unsigned keys = copy16();
    for (unsigned i = 0; i < keys && !in.failed; ++i) {
        const auto length = in.take(1);
        if (in.failed) return false;
        out.push_back(length[0]);
        // The family's bytes and the 5 after them: pixels (2), style (1) and face index (2).
        copy(length[0] + 5u);
    }
    const unsigned faces = copy16();
    for (unsigned f = 0; f < faces && !in.failed; ++f) {
        copy(4); // ascent and line height
        const unsigned count = copy16();
        std::vector<Size> sizes;
        // These 10 bytes are the code point (4), advance, left and top (2 each). Width and height
        // are copied apart from them because their values are needed.
        for (unsigned g = 0; g < count && copy(10); ++g) {
            const int width = static_cast<int>(copy16()), height = static_cast<int>(copy16());
            sizes.push_back({width, height});
        }
        // At this point `in` stands just past the face's last glyph record. In a plain atlas the
        // coverage comes next, and the callback must take it from `in`; in a head the next face
        // follows at once, and the callback must leave `in` alone.
        if (in.failed || !coverage(sizes)) return false;
    }
    return !in.failed;
}

// The widest glyph of a face, one pixel at the least: the width of its strips.
int stripWidth(const std::vector<Size>& sizes) {
    // Starting at 1 keeps the picture from having no width when every glyph is zero pixels wide.
    int w = 1;
    for (const Size& s : sizes)
        w = std::max(w, s.width);
    return w;
}

// Cuts the glyphs into strips: calls `strip(first, end, rows)` for each run of glyphs that
// shares one.
template <typename F> void strips(const std::vector<Size>& sizes, F strip) {
    // A strip is closed before the glyph that would overfill it: heights 10000, 6000 and 500 reach
    // 16000, then 16500, which is past 16383, so the first two share a strip and the third starts
    // another. The `rows > 0` tests keep a strip without rows from being handed out, so a face
    // with only zero-height glyphs has no strips.
    size_t first = 0;
    int rows = 0;
    for (size_t g = 0; g < sizes.size(); ++g) {
        if (rows > 0 && rows + sizes[g].height > kStripRows) {
            strip(first, g, rows);
            first = g;
            rows = 0;
        }
        rows += sizes[g].height;
    }
    if (rows > 0) strip(first, sizes.size(), rows);
}

} // namespace

bool isPackedAtlas(std::span<const uint8_t> bytes) {
    return bytes.size() >= kMagicSize && std::memcmp(bytes.data(), kMagic, kMagicSize) == 0;
}

std::optional<std::vector<uint8_t>> packAtlas(std::span<const uint8_t> plain,
                                              const AtlasEncoders& encode, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (plain.size() < 8 || std::memcmp(plain.data(), "TVGLYPH1", 8) != 0)
        return fail("not a glyph atlas");
    Reader in{plain};
    std::vector<uint8_t> head, faces;
    std::string failure;
    const bool walked = walk(in, head, [&](const std::vector<Size>& sizes) {
        std::vector<std::span<const uint8_t>> glyphs;
        for (const Size& s : sizes)
            glyphs.push_back(in.take(static_cast<size_t>(s.width) * static_cast<size_t>(s.height)));
        // A short read must be caught here, before the rows are copied out of these spans.
        if (in.failed) return false;
        if (std::any_of(sizes.begin(), sizes.end(), [](Size s) { return s.height > kStripRows; })) {
            failure = "a glyph is taller than a strip";
            return false;
        }
        const int width = stripWidth(sizes);
        std::vector<GlyphStrip> made;
        strips(sizes, [&](size_t first, size_t end, int rows) {
            // The buffer starts as zeros, so what lies right of a narrow glyph stays zero. `row`
            // runs on across glyphs: after a glyph 5 rows high, the next one starts at row 5.
            GlyphStrip s{width, rows, std::vector<uint8_t>(static_cast<size_t>(width) * rows)};
            size_t row = 0;
            for (size_t g = first; g < end; ++g)
                for (int y = 0; y < sizes[g].height; ++y, ++row)
                    std::copy_n(glyphs[g].begin() + static_cast<std::ptrdiff_t>(y) * sizes[g].width,
                                sizes[g].width,
                                s.grey.begin() + static_cast<std::ptrdiff_t>(row * width));
            made.push_back(std::move(s));
        });
        put16(faces, static_cast<unsigned>(made.size()));
        for (const GlyphStrip& s : made) {
            const auto picture = encode.webp(s);
            if (!picture || picture->empty()) {
                failure = "a strip of glyphs could not be made a WebP picture";
                return false;
            }
            put32(faces, static_cast<uint32_t>(picture->size()));
            faces.insert(faces.end(), picture->begin(), picture->end());
        }
        return true;
    });
    // `walk` returns false for a failed callback and for bytes that run out alike; an empty
    // `failure` means the bytes ran out.
    if (!walked) return fail(failure.empty() ? "the glyph atlas ends early" : failure);
    if (in.at != plain.size()) return fail("the glyph atlas has bytes after its last face");
    const std::vector<uint8_t> deflated = encode.deflate(head);
    if (deflated.empty()) return fail("the glyph atlas's head could not be deflated");
    std::vector<uint8_t> out(kMagic, kMagic + kMagicSize);
    put32(out, static_cast<uint32_t>(plain.size()));
    put32(out, static_cast<uint32_t>(head.size()));
    put32(out, static_cast<uint32_t>(deflated.size()));
    out.insert(out.end(), deflated.begin(), deflated.end());
    out.insert(out.end(), faces.begin(), faces.end());
    return out;
}

std::optional<std::vector<uint8_t>> unpackAtlas(std::span<const uint8_t> stored,
                                                std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!isPackedAtlas(stored)) return fail("not a stored glyph atlas");
    Reader file{stored, kMagicSize};
    // Each initializer in a declaration is finished before the next one starts, so the three sizes
    // are read in file order.
    const size_t plainSize = file.u32(), headSize = file.u32(), deflatedSize = file.u32();
    if (file.failed) return fail("the glyph atlas ends early");
    // The head is the plain atlas less its coverage, so it cannot be the larger of the two. The
    // bound also keeps `headSize` within an int for the cast below, as the INT_MAX test does for
    // `deflatedSize`.
    if (plainSize > kMaxAtlasBytes || headSize > plainSize)
        return fail("the glyph atlas would unpack past 64 MiB");
    const auto deflated = file.take(deflatedSize);
    if (file.failed || deflatedSize > INT_MAX) return fail("the glyph atlas ends early");
    std::vector<uint8_t> head(headSize);
    const int got = stbi_zlib_decode_buffer(
        reinterpret_cast<char*>(head.data()), static_cast<int>(headSize),
        reinterpret_cast<const char*>(deflated.data()), static_cast<int>(deflatedSize));
    // The decoder returns the number of bytes written, or -1 when it fails. A short result is
    // refused too, since the rest of `head` would be zeros read as fields.
    if (got < 0 || static_cast<size_t>(got) != headSize)
        return fail("the glyph atlas's compressed bytes are damaged");

    // Two readers advance side by side from here: `in` over the inflated head, and `file` over the
    // stored bytes, now at the first face's strip count.
    Reader in{head};
    std::vector<uint8_t> plain;
    plain.reserve(plainSize);
    std::string failure;
    const bool walked = walk(in, plain, [&](const std::vector<Size>& sizes) {
        const int width = stripWidth(sizes);
        std::vector<std::pair<size_t, size_t>> runs; // each strip's glyphs, first and end
        strips(sizes, [&](size_t first, size_t end, int) { runs.emplace_back(first, end); });
        // The strips are worked out again from the glyph sizes; the stored count only confirms
        // that both sides cut them alike.
        if (file.u16() != runs.size()) {
            failure = "a face of the glyph atlas has the wrong number of strips";
            return false;
        }
        std::vector<uint8_t> rgb;
        for (const auto& [first, end] : runs) {
            const auto picture = file.take(file.u32());
            if (file.failed) return false;
            int rows = 0;
            size_t pixels = 0;
            // `pixels` counts the glyphs alone, without the padding: glyphs of 8 by 10 and 5 by 10
            // add 130 bytes to the plain atlas, though their strip holds 8 * 20 = 160.
            for (size_t g = first; g < end; ++g) {
                rows += sizes[g].height;
                pixels +=
                    static_cast<size_t>(sizes[g].width) * static_cast<size_t>(sizes[g].height);
            }
            int w = 0, h = 0;
            const size_t size = static_cast<size_t>(width) * static_cast<size_t>(rows);
            // `WebPGetInfo` reads only the picture's header, so a wrong size is refused before
            // `rgb` is sized for it. The last test keeps `plain` from growing past the size the
            // file gives.
            if (!WebPGetInfo(picture.data(), picture.size(), &w, &h) || w != width || h != rows ||
                size > kMaxAtlasBytes || plain.size() + pixels > plainSize) {
                failure = "a strip of the glyph atlas is not the size of its glyphs";
                return false;
            }
            rgb.resize(size * 3);
            if (!WebPDecodeRGBInto(picture.data(), picture.size(), rgb.data(), rgb.size(),
                                   width * 3)) {
                failure = "a strip of the glyph atlas is damaged";
                return false;
            }
            // Undoes the packing row by row, leaving out the padding and taking green, the second
            // of three bytes. In a strip 8 wide, x 3 of row 2 is at (2 * 8 + 3) * 3 + 1 = 58.
            size_t row = 0;
            for (size_t g = first; g < end; ++g)
                for (int y = 0; y < sizes[g].height; ++y, ++row)
                    for (int x = 0; x < sizes[g].width; ++x)
                        plain.push_back(
                            rgb[(row * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3 +
                                1]);
        }
        return true;
    });
    if (!walked) return fail(failure.empty() ? "the glyph atlas ends early" : failure);
    // Both readers must have used up their bytes, or the head and the strips do not belong to the
    // same faces.
    if (in.at != head.size() || file.at != stored.size())
        return fail("the glyph atlas has bytes after its last face");
    // The test on each strip only stops a total that is too large; one that is too small shows up
    // here.
    if (plain.size() != plainSize) return fail("the glyph atlas is not the size it says");
    return plain;
}

} // namespace ui
