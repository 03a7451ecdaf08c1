/*
 * Parses glyph atlases into faces, finds the face that serves a font key, and measures and draws
 * lines of text with it. A lookup tries `resolved_`, then `keys_`, then reads the files waiting in
 * `later_` one at a time until the key turns up; a key found nowhere borrows the nearest face.
 * Measuring and rendering share that lookup and the same whole-pixel advances, so a label's
 * measured width agrees with where its glyphs are drawn.
 */
#include "ui/atlas_fonts.h"

#include <algorithm>
#include <cstdlib>

#include "ui/atlas_pack.h"
#include "ui/atlas_reader.h"

namespace ui {

namespace {

constexpr char kMagic[] = "TVGLYPH1";
constexpr size_t kMagicSize = sizeof kMagic - 1;

using Reader = AtlasReader;

// Rounds toward minus infinity, where plain division would round toward zero: -1 gives -((1 + 63)
// / 64) = -1, not 0.
int floor64(int v) {
    return v >= 0 ? v / 64 : -((-v + 63) / 64);
}

} // namespace

// Entry 0 stands in for a character the face lacks. A face without that entry yields a static
// empty glyph, so the returned reference can be kept as a pointer after the call.
const AtlasGlyph& AtlasFace::glyph(char32_t ch) const {
    auto it = glyphs.find(ch);
    if (it == glyphs.end()) it = glyphs.find(0);
    static const AtlasGlyph none;
    return it == glyphs.end() ? none : it->second;
}

Coverage renderLine(const AtlasFace& face, std::span<const PlacedGlyph> glyphs, int endPen64) {
    Coverage out;
    if (glyphs.empty()) return out;
    // The box starts from the pen's origin, the final pen and the line height, and only grows from
    // there. A bitmap reaching 2 pixels left of the origin makes minX -2, and so originX 2.
    int minX = 0, maxX = floor64(endPen64), minY = 0, maxY = face.lineHeight;
    for (const PlacedGlyph& p : glyphs) {
        const int x = floor64(p.pen64) + p.glyph->left;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + p.glyph->width);
        minY = std::min(minY, p.glyph->top);
        maxY = std::max(maxY, p.glyph->top + p.glyph->height);
    }
    // A line of nothing but zero-width characters is no picture at all.
    if (maxX <= minX) return out;
    out.width = maxX - minX;
    out.height = maxY - minY;
    out.originX = -minX;
    out.originY = -minY;
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (const PlacedGlyph& p : glyphs) {
        const AtlasGlyph& g = *p.glyph;
        // Line coordinates become picture coordinates here; they cannot be negative, since the box
        // was widened for this same glyph above.
        const int x0 = floor64(p.pen64) + g.left - minX, y0 = g.top - minY;
        const uint8_t* src = face.coverage.data() + g.pixels;
        for (int y = 0; y < g.height; ++y) {
            uint8_t* dst = &out.alpha[static_cast<size_t>(y0 + y) * out.width + x0];
            for (int x = 0; x < g.width; ++x)
                dst[x] |= src[static_cast<size_t>(y) * g.width + x];
        }
    }
    out.inkBegin.resize(static_cast<size_t>(out.height));
    out.inkEnd.resize(static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* row = &out.alpha[static_cast<size_t>(y) * out.width];
        // Each row's ink is the half-open range from its first inked pixel to one past its last. A
        // blank row leaves `first` at the width and `last` at 0, which the min below turns into
        // the empty range 0 to 0.
        int first = out.width, last = 0;
        for (int x = 0; x < out.width; ++x)
            if (row[x]) {
                first = std::min(first, x);
                last = x + 1;
            }
        out.inkBegin[y] = std::min(first, last);
        out.inkEnd[y] = last;
    }
    return out;
}

bool AtlasFonts::load(std::span<const uint8_t> bytes, std::string* error) {
    if (!isPackedAtlas(bytes)) return loadPlain(bytes, error);
    const auto plain = unpackAtlas(bytes, error);
    return plain && loadPlain(*plain, error);
}

bool AtlasFonts::loadPlain(std::span<const uint8_t> bytes, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    Reader in{bytes};
    if (in.text(kMagicSize) != std::string(kMagic, kMagicSize)) return fail("not a glyph atlas");
    struct Key {
        FontKey font;
        unsigned face;
    };
    std::vector<Key> keys(in.u16());
    for (Key& k : keys) {
        k.font.family = in.text(in.u8());
        k.font.pixels = static_cast<int>(in.u16());
        const unsigned style = in.u8();
        k.font.bold = style & 1;
        k.font.italic = style & 2;
        k.face = in.u16();
    }
    std::vector<std::unique_ptr<AtlasFace>> faces(in.u16());
    for (auto& face : faces) {
        face = std::make_unique<AtlasFace>();
        face->ascent = in.i16();
        face->lineHeight = in.i16();
        const unsigned count = in.u16();
        size_t pixels = 0;
        for (unsigned i = 0; i < count && !in.failed; ++i) {
            const char32_t ch = in.u32();
            AtlasGlyph g;
            g.advance = in.i16();
            g.left = in.i16();
            g.top = in.i16();
            g.width = static_cast<int>(in.u16());
            g.height = static_cast<int>(in.u16());
            // The file stores no offsets: a glyph's coverage starts where the earlier ones end, so
            // after a first glyph of 3 by 4 pixels the second starts at 12.
            g.pixels = pixels;
            pixels += static_cast<size_t>(g.width) * g.height;
            face->glyphs.emplace(ch, g);
        }
        if (!in.need(pixels)) break;
        face->coverage.assign(bytes.begin() + static_cast<std::ptrdiff_t>(in.at),
                              bytes.begin() + static_cast<std::ptrdiff_t>(in.at + pixels));
        in.at += pixels;
    }
    if (in.failed) return fail("the glyph atlas ends early");
    if (in.at != bytes.size()) return fail("the glyph atlas has bytes after its last face");
    // A file counts its faces from 0, so its indices are shifted past the faces already held: with
    // 3 held, index 1 becomes `faces_[4]`. The indices are checked before `faces_` or `keys_`
    // changes, so that a refused file adds nothing.
    const size_t base = faces_.size();
    for (const Key& k : keys)
        if (k.face >= faces.size()) return fail("a font of the glyph atlas names no face");
    for (auto& face : faces)
        faces_.emplace_back(std::move(face));
    // The raw pointers lead to the faces themselves, not to elements of `faces_`, so they stay
    // valid as that vector grows. A key that an earlier file also had now leads to the newer face.
    for (const Key& k : keys)
        keys_[k.font] = faces_[base + k.face].get();
    resolved_.clear(); // keys that fell back may now have a face of their own
    return true;
}

void AtlasFonts::addLater(std::function<void(AtlasFonts&)> read) {
    later_.push_back(std::move(read));
}

bool AtlasFonts::readNext() {
    if (later_.empty()) return false;
    // Taken off the list first: a file that fails to load is not read again.
    const auto read = std::move(later_.front());
    later_.erase(later_.begin());
    read(*this);
    return true;
}

void AtlasFonts::readLater() {
    while (readNext()) {
    }
}

const AtlasFace* AtlasFonts::own(const FontKey& f) {
    // The faces at hand are searched before another file is read, so reading stops at the first
    // file that brings the key. A key that no file has costs reading them all.
    do {
        if (auto it = keys_.find(f); it != keys_.end()) return it->second;
    } while (readNext());
    return nullptr;
}

bool AtlasFonts::has(const FontKey& f) {
    return own(f) != nullptr;
}

const AtlasFace* AtlasFonts::face(const FontKey& f) {
    auto it = resolved_.find(f);
    if (it != resolved_.end()) return it->second;
    // This may load files, and loading clears `resolved_`; the iterator above must not be used
    // after it, and the result is stored only once it is done.
    const AtlasFace* found = own(f);
    const bool foundOwn = found != nullptr;
    if (!found) {
        // For 14 pixels, sizes 12 and 18 of the same family and style score 2 and 4, so 12 wins.
        // Another family or style scores 1 << 20 and so loses to such sizes. On a tie the key that
        // comes first in the map stays.
        int best = 0;
        for (const auto& [key, face] : keys_) {
            const int distance =
                key.family == f.family && key.bold == f.bold && key.italic == f.italic
                    ? std::abs(key.pixels - f.pixels)
                    : 1 << 20;
            if (!found || distance < best) found = face, best = distance;
        }
    }
    resolved_.emplace(f, found);
    if (onFirstUse) onFirstUse(f, foundOwn);
    return found;
}

int AtlasFonts::lineHeight(const FontKey& f) {
    const AtlasFace* af = face(f);
    // With no face at all, a quarter is added to the size: 16 pixels give a line of 20.
    return af ? af->lineHeight : f.pixels + f.pixels / 4;
}

int AtlasFonts::ascent(const FontKey& f) {
    const AtlasFace* af = face(f);
    return af ? af->ascent : f.pixels;
}

int AtlasFonts::advance(const FontKey& f, std::string_view text) {
    const AtlasFace* af = face(f);
    if (!af) return 0;
    int w = 0;
    for (size_t i = 0; i < text.size();) {
        int n = 1;
        w += af->glyph(decodeUtf8(text, i, &n)).advance;
        i += static_cast<size_t>(n);
    }
    return w;
}

Coverage AtlasFonts::render(const FontKey& f, std::string_view text) {
    const AtlasFace* af = face(f);
    if (!af || text.empty()) return {};
    ++renders_;
    // Glyphs stand at the sum of the advances before them, the same widths labels measure with.
    std::vector<PlacedGlyph> line;
    int pen = 0;
    for (size_t i = 0; i < text.size();) {
        int n = 1;
        const AtlasGlyph& g = af->glyph(decodeUtf8(text, i, &n));
        // The pen is a whole number of pixels, so `floor64` in `renderLine` gives it back exactly.
        line.push_back({&g, pen * 64});
        pen += g.advance;
        i += static_cast<size_t>(n);
    }
    return renderLine(*af, line, pen * 64);
}

} // namespace ui
