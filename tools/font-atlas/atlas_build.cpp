/*
 * Builds the bytes of a glyph atlas from what the font renderer draws, and converts them to and
 * from their stored form. The fonts of the layout and of a list file are widened to the sizes one
 * scale needs, and each distinct font file and size is then cut into glyphs once. The plain bytes
 * hold the font keys first, each naming a face by index, then the faces with their glyphs. Packing
 * hands the deflate and WebP steps to the ui packer as callbacks. Failures come back as empty
 * results, so a caller has to test for emptiness.
 */
#include "atlas_build.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

#include "app/layout.h"
#include "ui/atlas_pack.h"
#include "ui/text.h"

namespace fontatlas {

namespace {

// A code point no font of the game has: it draws the face's missing-character glyph.
constexpr char32_t kUnprovided = 0xE000;

void put8(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
}
// Low byte first. Negative values, which glyph offsets can be, go out in two's complement: -2 is
// stored as FE FF.
void put16(std::vector<uint8_t>& out, int v) {
    put8(out, static_cast<unsigned>(v) & 0xFF);
    put8(out, (static_cast<unsigned>(v) >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, static_cast<int>(v & 0xFFFF));
    put16(out, static_cast<int>(v >> 16));
}

// One character's picture. left counts from the pen and top from the top of the line box, both in
// pixels; coverage holds width * height bytes, row by row. A ch of 0 marks the missing-character
// glyph.
struct Glyph {
    char32_t ch;
    int advance, left, top, width, height;
    std::vector<uint8_t> coverage;
};

struct Face {
    int ascent = 0, lineHeight = 0;
    std::vector<Glyph> glyphs;
};

std::string describe(const ui::FontKey& f) {
    std::ostringstream s;
    s << '"' << f.family << "\" " << f.pixels << " px" << (f.bold ? " bold" : "")
      << (f.italic ? " italic" : "");
    return s.str();
}

// The glyph's bitmap, cut from the renderer's picture of the character alone at the box the
// renderer itself places it in, so the line box can be found as the renderer finds it.
bool cutGlyph(SdlFonts& renderer, const ui::FontKey& f, char32_t ch, int ascent, Glyph* g,
              std::string* error) {
    const SdlFonts::GlyphBox box = renderer.glyphBox(f, ch);
    g->ch = ch;
    g->advance = box.advance;
    g->left = box.minX;
    // The renderer's box measures upwards from the baseline, while top counts downwards from the
    // line's top: with ascent 15 and maxY 11 the glyph starts at row 4.
    g->top = ascent - box.maxY;
    g->width = std::max(0, box.maxX - box.minX);
    g->height = std::max(0, box.maxY - box.minY);
    std::string utf8;
    // Character 0 is only a marker, so a code point without a glyph is drawn in its place. 0xE000
    // takes the three-byte branch below and becomes EE 80 80.
    const char32_t c = ch ? ch : kUnprovided;
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
    const ui::Coverage alone = renderer.render(f, utf8);
    g->coverage.assign(static_cast<size_t>(g->width) * g->height, 0);
    // Where the box's top left corner lies in the rendered picture, whose origin need not be its
    // corner: with originX 1 and left -1 the box starts at column 0.
    const int x0 = alone.originX + g->left, y0 = alone.originY + g->top;
    int inside = 0, total = 0;
    for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x) {
            const uint8_t a = alone.at(x, y);
            // Blank pixels may lie outside the box; only inked ones count towards the check below.
            if (!a) continue;
            ++total;
            const int gx = x - x0, gy = y - y0;
            if (gx < 0 || gy < 0 || gx >= g->width || gy >= g->height) continue;
            g->coverage[static_cast<size_t>(gy) * g->width + gx] = a;
            ++inside;
        }
    // A pixel left out of the box would be lost from the atlas, so one stray pixel fails the whole
    // glyph.
    if (inside != total) {
        std::ostringstream s;
        s << describe(f) << ": U+" << std::hex << static_cast<uint32_t>(ch)
          << " draws outside its glyph box";
        *error = s.str();
        return false;
    }
    return true;
}

} // namespace

std::vector<ui::FontKey> gameFonts(const std::string& usedFile, std::string* error) {
    // The set drops duplicates and sorts, so the result does not depend on the order of the list
    // file's lines.
    std::set<ui::FontKey> fonts;
    for (const model::ControlRow& row : model::kControlRows)
        fonts.insert(ui::fontKey(row.font));
    std::ifstream in(usedFile);
    if (!in) {
        *error = "cannot read " + usedFile;
        return {};
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        ui::FontKey f;
        std::string pixels, bold, italic;
        // Four fields are required. An empty last field also fails, since getline then reads no
        // characters, while text after a fourth bar is ignored.
        if (!std::getline(fields, f.family, '|') || !std::getline(fields, pixels, '|') ||
            !std::getline(fields, bold, '|') || !std::getline(fields, italic, '|')) {
            *error = usedFile + ": not a font: " + line;
            return {};
        }
        f.pixels = std::stoi(pixels);
        f.bold = bold == "1";
        f.italic = italic == "1";
        fonts.insert(f);
    }
    return {fonts.begin(), fonts.end()};
}

std::vector<ui::FontKey> fontsAtScale(const std::vector<ui::FontKey>& base, int k) {
    std::set<ui::FontKey> out;
    for (ui::FontKey f : base) {
        const int full = f.pixels * k;
        // For k = 3, 12 px gives 34, 35 and 36, and 13 px gives 37 to 39, so neighbouring sizes
        // never overlap. For k = 1 only the size itself remains.
        for (int px = full - (k - 1); px <= full; ++px) {
            f.pixels = px;
            out.insert(f);
        }
    }
    return {out.begin(), out.end()};
}

// Runs in ascending order and leaves out the control codes 0x7F to 0x9F, which gives 95 + 96 = 191
// characters.
std::vector<char32_t> atlasCharacters() {
    std::vector<char32_t> out;
    for (char32_t c = 0x20; c < 0x7F; ++c)
        out.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        out.push_back(c);
    return out;
}

std::vector<uint8_t> buildAtlas(SdlFonts& renderer, const std::vector<ui::FontKey>& fonts,
                                std::string* error) {
    // Fonts that the renderer serves from the same file at the same size share one face.
    std::map<std::pair<std::string, int>, int> faceOf;
    std::vector<Face> faces;
    std::vector<std::pair<ui::FontKey, int>> keys;
    for (const ui::FontKey& f : fonts) {
        const std::string file = renderer.fileOf(f);
        if (file.empty()) {
            *error = "no font file serves " + describe(f);
            return {};
        }
        // The game ships the Liberation fonts' glyphs; any other face is a system's stand-in.
        if (file.find("/Liberation") == std::string::npos) {
            *error = describe(f) + " resolves to " + file + ", not a Liberation font";
            return {};
        }
        // The index offered is the one the new face will get when it is pushed at the end of this
        // pass. If the file and size are already known, emplace keeps the old index and this key
        // shares that face.
        auto [it, added] =
            faceOf.emplace(std::pair{file, f.pixels}, static_cast<int>(faces.size()));
        keys.emplace_back(f, it->second);
        if (!added) continue;
        Face face;
        // Read before any glyph is cut, because each glyph's top is measured from it.
        face.ascent = renderer.ascent(f);
        face.lineHeight = renderer.lineHeight(f);
        Glyph missing;
        if (!cutGlyph(renderer, f, 0, face.ascent, &missing, error)) return {};
        // The missing-character glyph is always the face's first, followed by the provided
        // characters in ascending order.
        face.glyphs.push_back(std::move(missing));
        for (char32_t ch : atlasCharacters()) {
            if (!renderer.provides(f, ch))
                continue; // drawn as the missing glyph, as the renderer does
            Glyph g;
            if (!cutGlyph(renderer, f, ch, face.ascent, &g, error)) return {};
            face.glyphs.push_back(std::move(g));
        }
        faces.push_back(std::move(face));
    }

    std::vector<uint8_t> out;
    for (char c : std::string("TVGLYPH1"))
        put8(out, static_cast<unsigned char>(c));
    put16(out, static_cast<int>(keys.size()));
    for (const auto& [f, face] : keys) {
        put8(out, static_cast<unsigned>(f.family.size()));
        out.insert(out.end(), f.family.begin(), f.family.end());
        put16(out, f.pixels);
        // Bit 0 is bold and bit 1 italic, so bold italic is stored as 3.
        put8(out, (f.bold ? 1u : 0u) | (f.italic ? 2u : 0u));
        put16(out, face);
    }
    put16(out, static_cast<int>(faces.size()));
    for (const Face& face : faces) {
        put16(out, face.ascent);
        put16(out, face.lineHeight);
        put16(out, static_cast<int>(face.glyphs.size()));
        // Each glyph record takes 14 bytes. The coverage of all the face's glyphs follows in the
        // same order with no offsets, so a reader finds each picture by adding up width * height.
        for (const Glyph& g : face.glyphs) {
            put32(out, static_cast<uint32_t>(g.ch));
            put16(out, g.advance);
            put16(out, g.left);
            put16(out, g.top);
            put16(out, g.width);
            put16(out, g.height);
        }
        for (const Glyph& g : face.glyphs)
            out.insert(out.end(), g.coverage.begin(), g.coverage.end());
    }
    return out;
}

namespace {

// The strip as a lossless WebP picture, made by cwebp (Debian's webp package) from a grey PGM
// file in a scratch folder of its own.
std::optional<std::vector<uint8_t>> webpOf(const ui::GlyphStrip& strip) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/font-atlas-XXXXXX";
    // mkdtemp replaces the X's in place, so the file paths can only be formed after it.
    if (!mkdtemp(dir.data())) return std::nullopt;
    const std::string in = dir + "/strip.pgm", out = dir + "/strip.webp";
    std::optional<std::vector<uint8_t>> picture;
    {
        std::ofstream pgm(in, std::ios::binary);
        pgm << "P5\n" << strip.width << ' ' << strip.rows << "\n255\n";
        pgm.write(reinterpret_cast<const char*>(strip.grey.data()),
                  static_cast<std::streamsize>(strip.grey.size()));
        // The flush puts the whole picture on disk before cwebp opens it; if it fails, cwebp is
        // not started.
        if (pgm.flush()) {
            const char* argv[] = {"cwebp",     "-quiet", "-lossless", "-z", "9",         "-exact",
                                  "-metadata", "none",   in.c_str(),  "-o", out.c_str(), nullptr};
            pid_t pid = 0;
            int status = 0;
            // The picture is filled only if cwebp starts, is waited for and exits normally with 0.
            // Otherwise it stays nullopt.
            if (posix_spawnp(&pid, "cwebp", nullptr, nullptr, const_cast<char**>(argv), environ) ==
                    0 &&
                waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                std::ifstream made(out, std::ios::binary);
                picture.emplace(std::istreambuf_iterator<char>(made),
                                std::istreambuf_iterator<char>());
            }
        }
    }
    // Runs after success and failure alike. The files go first because rmdir removes only an empty
    // folder.
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir.c_str());
    return picture;
}

std::vector<uint8_t> deflated(std::span<const uint8_t> bytes) {
    // The worst-case size serves as the buffer's capacity; compress2 overwrites it with the length
    // really used, to which the buffer is then cut.
    uLongf size = compressBound(bytes.size());
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, bytes.data(), bytes.size(), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

} // namespace

std::vector<uint8_t> packAtlas(const std::vector<uint8_t>& plain, std::string* error) {
    return ui::packAtlas(plain, {deflated, webpOf}, error).value_or(std::vector<uint8_t>{});
}

std::vector<uint8_t> unpackAtlas(const std::vector<uint8_t>& stored) {
    // The min keeps a file shorter than eight bytes from being read past its end; its short magic
    // then simply does not match.
    const std::string magic(stored.begin(), stored.begin() + std::min<size_t>(8, stored.size()));
    if (magic == "TVGLYPH1") return stored;
    return ui::unpackAtlas(stored, nullptr).value_or(std::vector<uint8_t>{});
}

std::string atlasPath(int k) {
    return "glyphs-" + std::to_string(k) + "x.atlas";
}

} // namespace fontatlas
