#pragma once
// The game's fonts drawn from a glyph atlas: every face, size and style the game uses, rendered
// once by the font renderer when the atlas was made (tools/font-atlas). Measuring and drawing
// need nothing but the atlas bytes, so every platform draws the same pixels.
//
// The atlas format, little-endian throughout. A file is stored packed (ui/atlas_pack.h) and
// read exactly as the plain atlas it holds would be:
//   "TVGLYPH1"
//   u16 key count, then per key: u8 family length, the family's bytes, u16 pixels,
//       u8 style (1 bold, 2 italic), u16 face index
//   u16 face count, then per face: i16 ascent, i16 line height, u16 glyph count, then per glyph
//       u32 code point (0 is the glyph drawn for characters the face lacks), i16 advance,
//       i16 left and top of its bitmap from the pen and the line's top, u16 width, u16 height;
//       then the glyphs' coverage bytes, row-major, one byte a pixel, in glyph order.
// An atlas may come in several files (one per scale); each holds whole faces.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/fonts.h"

namespace ui {

struct AtlasGlyph {
    int advance = 0;       // whole pixels, as the pen moves without kerning
    int left = 0, top = 0; // bitmap corner from the pen and from the line's top
    int width = 0, height = 0;
    size_t pixels = 0; // offset of the coverage in the face's bytes
};

struct AtlasFace {
    int ascent = 0, lineHeight = 0;
    std::unordered_map<char32_t, AtlasGlyph> glyphs;
    std::vector<uint8_t> coverage;
    // The glyph for a code point; the face's missing-character glyph when it has none.
    const AtlasGlyph& glyph(char32_t ch) const;
};

// A glyph on a line: which one and where its pen stands, in 1/64 pixel.
struct PlacedGlyph {
    const AtlasGlyph* glyph;
    int pen64;
};

// Lays the glyphs on one line the way the font renderer does: each bitmap at its pen's whole
// pixel, overlapping coverage OR-ed, the line box wide enough for every bitmap and the final pen
// and as tall as the line height and every bitmap.
Coverage renderLine(const AtlasFace& face, std::span<const PlacedGlyph> glyphs, int endPen64);

// Copies share the atlas's faces and keep caches of their own; each copy reads the files left for
// later itself.
class AtlasFonts : public Fonts {
  public:
    // Adds the faces of one atlas file, packed or not. On malformed bytes nothing is added and
    // `error` says why.
    bool load(std::span<const uint8_t> bytes, std::string* error);
    bool empty() const { return faces_.empty(); }
    // Leaves an atlas file to be read (by `read`, which loads it into these fonts) the first time
    // a key is asked for that the faces so far lack: a game shown at 1x never holds the glyphs of
    // the larger scales. Files left for later are read in the order they were added.
    void addLater(std::function<void(AtlasFonts&)> read);
    // Reads every file left for later now.
    void readLater();

    int lineHeight(const FontKey& f) override;
    int ascent(const FontKey& f) override;
    int advance(const FontKey& f, std::string_view text) override;
    Coverage render(const FontKey& f, std::string_view text) override;

    // The face serving `f`: its own, or, for a key the atlas lacks, the nearest size of the same
    // family and style (any face at all as a last resort); null only for an empty atlas.
    const AtlasFace* face(const FontKey& f);
    // Whether the atlas holds the key itself, reading the files left for later until one does.
    bool has(const FontKey& f);

    // How many lines were rendered so far; lets tests see that frames reuse their text.
    long renders() const { return renders_; }

    // Told the first time each key is asked for, and whether the atlas has it.
    std::function<void(const FontKey&, bool found)> onFirstUse;

  private:
    // The key's own face, from the faces so far or else from the files left for later.
    const AtlasFace* own(const FontKey& f);
    // Reads the next file left for later; false when none is left.
    bool readNext();
    bool loadPlain(std::span<const uint8_t> bytes, std::string* error);

    std::vector<std::shared_ptr<const AtlasFace>> faces_;
    std::vector<std::function<void(AtlasFonts&)>> later_;
    std::map<FontKey, const AtlasFace*> keys_;
    std::map<FontKey, const AtlasFace*> resolved_; // every key asked for so far
    long renders_ = 0;
};

} // namespace ui
