#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ui/atlas_fonts.h"
#include "ui/atlas_pack.h"

namespace {

// Writes a small atlas by hand: one face of two glyphs ("A" two pixels wide, the missing
// glyph one pixel) under two keys, so each rule of the format and the line layout shows.
struct AtlasWriter {
    std::vector<uint8_t> bytes;
    void u8(unsigned v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void u16(int v) {
        u8(static_cast<unsigned>(v) & 0xFF);
        u8((static_cast<unsigned>(v) >> 8) & 0xFF);
    }
    void u32(uint32_t v) {
        u16(static_cast<int>(v & 0xFFFF));
        u16(static_cast<int>(v >> 16));
    }
    void key(const std::string& family, int pixels, unsigned style, int face) {
        u8(static_cast<unsigned>(family.size()));
        bytes.insert(bytes.end(), family.begin(), family.end());
        u16(pixels);
        u8(style);
        u16(face);
    }
};

// `sizes` are the pixel sizes of its two keys; `lineHeight` tells its face from another's.
std::vector<uint8_t> smallAtlas(std::pair<int, int> sizes = {12, 20}, int lineHeight = 14) {
    AtlasWriter w;
    for (char c : std::string("TVGLYPH1"))
        w.u8(static_cast<unsigned char>(c));
    w.u16(2);
    w.key("Arial", sizes.first, 1, 0);
    w.key("Arial", sizes.second, 1, 0);
    w.u16(1); // faces
    w.u16(9); // ascent
    w.u16(lineHeight);
    w.u16(2); // glyphs
    w.u32(0); // the missing glyph: advance 3, a 1 x 2 bar one pixel below the top
    w.u16(3);
    w.u16(0);
    w.u16(1);
    w.u16(1);
    w.u16(2);
    w.u32('A'); // advance 1, a 2 x 1 bitmap one pixel left of the pen, above the line top
    w.u16(1);
    w.u16(-1);
    w.u16(-1);
    w.u16(2);
    w.u16(1);
    for (unsigned a : {200u, 201u})
        w.u8(a);
    for (unsigned a : {0x0Fu, 0xF0u})
        w.u8(a);
    return w.bytes;
}

// A zlib stream of stored (uncompressed) blocks, which any inflater reads.
std::vector<uint8_t> storedZlib(std::span<const uint8_t> plain) {
    AtlasWriter w;
    w.u8(0x78);
    w.u8(0x01);
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(plain.size() - at, 65535);
        w.u8(at + n == plain.size() ? 1 : 0);
        w.u16(static_cast<int>(n));
        w.u16(static_cast<int>(~n & 0xFFFF));
        w.bytes.insert(w.bytes.end(), plain.begin() + static_cast<std::ptrdiff_t>(at),
                       plain.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < plain.size());
    uint32_t a = 1, b = 0; // Adler-32, most significant byte first
    for (uint8_t byte : plain) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    for (int shift : {24, 16, 8, 0})
        w.u8((b << 16 | a) >> shift & 0xFF);
    return w.bytes;
}

// The small atlas's glyphs in their strip, two pixels wide: the missing glyph's two rows, then
// the "A"'s one, as cwebp -lossless made it of a grey picture.
const std::vector<uint8_t> kSmallStrip = {200, 0, 201, 0, 0x0F, 0xF0};
const std::vector<uint8_t> kSmallStripWebp = {
    0x52, 0x49, 0x46, 0x46, 0x22, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50,
    0x38, 0x4c, 0x15, 0x00, 0x00, 0x00, 0x2f, 0x01, 0x80, 0x00, 0x00, 0x05, 0x41, 0xb6,
    0xcd, 0x0c, 0xe6, 0x6f, 0xb4, 0xdb, 0x1c, 0x27, 0xa2, 0xff, 0x11, 0xc3, 0x03, 0x00};

// `plain` stored as the atlas files are; its strips may only be the small atlas's.
std::optional<std::vector<uint8_t>> packed(const std::vector<uint8_t>& plain) {
    const ui::AtlasEncoders encode{
        [](std::span<const uint8_t> b) { return storedZlib(b); },
        [](const ui::GlyphStrip& s) -> std::optional<std::vector<uint8_t>> {
            if (s.width != 2 || s.rows != 3 || s.grey != kSmallStrip) return std::nullopt;
            return kSmallStripWebp;
        }};
    std::string error;
    auto out = ui::packAtlas(plain, encode, &error);
    EXPECT_TRUE(out || !error.empty());
    return out;
}

const ui::FontKey kArial12B{"Arial", 12, true, false};

TEST(AtlasFonts, APackedAtlasReadsAsTheAtlasItHolds) {
    const auto stored = packed(smallAtlas());
    ASSERT_TRUE(stored);
    std::string error;
    EXPECT_EQ(ui::unpackAtlas(*stored, &error), smallAtlas()) << error;
    ui::AtlasFonts plain, fromPacked;
    ASSERT_TRUE(plain.load(smallAtlas(), &error)) << error;
    ASSERT_TRUE(fromPacked.load(*stored, &error)) << error;
    EXPECT_EQ(fromPacked.lineHeight(kArial12B), plain.lineHeight(kArial12B));
    EXPECT_EQ(fromPacked.advance(kArial12B, "AA\xC3\xA9"), plain.advance(kArial12B, "AA\xC3\xA9"));
    const ui::Coverage a = plain.render(kArial12B, "AA\xC3\xA9"),
                       b = fromPacked.render(kArial12B, "AA\xC3\xA9");
    EXPECT_EQ(b.alpha, a.alpha);
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.originX, a.originX);

    // What cannot be stored is refused, not written.
    std::vector<uint8_t> notAnAtlas = smallAtlas();
    notAnAtlas[0] = 'X';
    std::vector<uint8_t> otherGlyphs = smallAtlas();
    otherGlyphs.back() = 0x11; // a strip the encoder cannot make
    for (const auto& bytes : {notAnAtlas, otherGlyphs, *stored})
        EXPECT_FALSE(packed(bytes));
}

TEST(AtlasFonts, LaysALineOutAtThePlainAdvancesAndOrsOverlappingCoverage) {
    ui::AtlasFonts fonts;
    std::string error;
    ASSERT_TRUE(fonts.load(smallAtlas(), &error)) << error;
    EXPECT_EQ(fonts.lineHeight(kArial12B), 14);
    EXPECT_EQ(fonts.ascent(kArial12B), 9);
    EXPECT_EQ(fonts.advance(kArial12B, "AA"), 2);
    EXPECT_EQ(fonts.advance(kArial12B, "A\xC3\xA9"), 1 + 3); // a character the face lacks

    // Two "A"s one pixel apart overlap in their middle column: 0x0F | 0xF0.
    const ui::Coverage c = fonts.render(kArial12B, "AA");
    EXPECT_EQ(c.originX, 1); // the first bitmap starts left of the pen
    EXPECT_EQ(c.originY, 1); // and above the line's top
    EXPECT_EQ(c.width, 3);
    EXPECT_EQ(c.height, 15);
    EXPECT_EQ(c.at(0, 0), 0x0F);
    EXPECT_EQ(c.at(1, 0), 0xFF);
    EXPECT_EQ(c.at(2, 0), 0xF0);
    EXPECT_EQ(c.inkBegin[0], 0);
    EXPECT_EQ(c.inkEnd[0], 3);
    EXPECT_EQ(c.inkEnd[1], 0); // an empty row

    // The missing glyph is drawn for a character the face lacks; the box reaches the last pen.
    const ui::Coverage m = fonts.render(kArial12B, "\xC3\xA9");
    EXPECT_EQ(m.width, 3);
    EXPECT_EQ(m.at(0, 1), 200);
    EXPECT_EQ(m.at(0, 2), 201);
    EXPECT_TRUE(fonts.render(kArial12B, "").alpha.empty());
}

TEST(AtlasFonts, AKeyTheAtlasLacksTakesTheNearestSizeOfItsFamilyAndStyleAndIsReported) {
    ui::AtlasFonts fonts;
    ASSERT_TRUE(fonts.load(smallAtlas(), nullptr));
    std::vector<std::pair<ui::FontKey, bool>> asked;
    fonts.onFirstUse = [&](const ui::FontKey& f, bool found) { asked.emplace_back(f, found); };
    const ui::FontKey near{"Arial", 18, true, false};
    const ui::AtlasFace* nearest = fonts.face(near);
    EXPECT_EQ(nearest, fonts.face(ui::FontKey{"Arial", 20, true, false}));
    EXPECT_NE(fonts.face(ui::FontKey{"Other", 11, false, false}), nullptr); // any face at all
    fonts.advance(near, "A");
    ASSERT_EQ(asked.size(), 3u); // once per key
    EXPECT_FALSE(asked[0].second);
    EXPECT_TRUE(asked[1].second);
    EXPECT_FALSE(fonts.has(near));
    EXPECT_TRUE(fonts.has(kArial12B));
}

TEST(AtlasFonts, AFileLeftForLaterIsReadOnlyWhenAKeyTheFacesSoFarLackIsAsked) {
    ui::AtlasFonts fonts;
    ASSERT_TRUE(fonts.load(smallAtlas(), nullptr));
    std::vector<std::string> read;
    fonts.addLater([&](ui::AtlasFonts& f) {
        read.push_back("damaged");
        EXPECT_FALSE(f.load({}, nullptr));
    });
    fonts.addLater([&](ui::AtlasFonts& f) {
        read.push_back("2x");
        ASSERT_TRUE(f.load(smallAtlas({24, 40}, 28), nullptr));
    });
    fonts.addLater([&](ui::AtlasFonts&) { read.push_back("3x"); });

    // The faces so far hold the key: nothing is read.
    EXPECT_EQ(fonts.lineHeight(kArial12B), 14);
    EXPECT_TRUE(read.empty());
    // A key of a later file: the files before it are read once, in order, and the rest wait.
    EXPECT_EQ(fonts.lineHeight(ui::FontKey{"Arial", 40, true, false}), 28);
    EXPECT_EQ(read, (std::vector<std::string>{"damaged", "2x"}));
    EXPECT_TRUE(fonts.has(ui::FontKey{"Arial", 24, true, false}));
    EXPECT_EQ(read.size(), 2u);
    // A key no file holds reads the rest before taking the nearest size; after that, nothing.
    EXPECT_EQ(fonts.lineHeight(ui::FontKey{"Arial", 36, true, false}), 28);
    EXPECT_EQ(read.back(), "3x");
    EXPECT_FALSE(fonts.has(ui::FontKey{"Arial", 99, true, false}));
    EXPECT_EQ(read.size(), 3u);
}

TEST(AtlasFonts, MalformedBytesAreRefusedWithAReasonAndAddNothing) {
    const std::vector<uint8_t> good = smallAtlas();
    std::vector<uint8_t> wrongMagic = good;
    wrongMagic[0] = 'X';
    const std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    std::vector<uint8_t> badFace = good;
    badFace[8 + 2 + 1 + 5 + 2 + 1] = 7; // the first key's face index
    const std::vector<uint8_t> packedGood = packed(good).value();
    // Its fields: the magic, the plain size, the head's size and its deflated size, the
    // deflated head, then the face's strip count.
    const size_t headEnd = 20 + (packedGood[16] | packedGood[17] << 8);
    const auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> b = packedGood;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    const uint8_t size = static_cast<uint8_t>(good.size());
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"wrong magic", wrongMagic},
        {"truncated", truncated},
        {"trailing bytes", trailing},
        {"face index out of range", badFace},
        {"empty", {}},
        {"packed: claims more than it holds", patched(8, {static_cast<uint8_t>(size + 1)})},
        {"packed: claims less than it holds", patched(8, {static_cast<uint8_t>(size - 1)})},
        {"packed: past the largest atlas", patched(8, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"packed: a head longer than the atlas", patched(12, {0xFF, 0xFF})},
        {"packed: the strip cut short", {packedGood.begin(), packedGood.end() - 20}},
        {"packed: a damaged head", patched(20, {0x77})},
        {"packed: no size", {packedGood.begin(), packedGood.begin() + 10}},
        {"packed: no strip", patched(headEnd, {0})},
        {"packed: a strip too many", patched(headEnd, {2})},
        {"packed: bytes after the strip",
         [&] {
             std::vector<uint8_t> b = packedGood;
             b.push_back(0);
             return b;
         }()},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        ui::AtlasFonts fonts;
        std::string error;
        EXPECT_FALSE(fonts.load(bytes, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(fonts.empty());
    }
}

} // namespace
