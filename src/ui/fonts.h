#pragma once
// What the widgets need of a font renderer: line metrics, advance widths and antialiased
// coverage of a line of text. The glyph atlas (ui/atlas_fonts.h) provides them on every
// platform; the widgets lay out and blend text themselves.

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace ui {

// One face at one pixel size. An empty family is the platform default font.
struct FontKey {
    std::string family;
    int pixels = 11; // em height in pixels
    bool bold = false;
    bool italic = false;
    friend bool operator==(const FontKey&, const FontKey&) = default;
    // Written out: the WebAssembly build's libc++ has no <=> for std::string.
    friend bool operator<(const FontKey& a, const FontKey& b) {
        return std::tie(a.family, a.pixels, a.bold, a.italic) <
               std::tie(b.family, b.pixels, b.bold, b.italic);
    }
};

// Points at 96 pixels per inch, rounded to whole pixels: 9 pt is 12 px, 8.25 pt is 11 px.
int pointsToPixels(double points);

// Eight-bit coverage, row-major, one byte a pixel. (originX, originY) is where the top-left
// corner of the line box lies: a glyph may reach left of the pen start or above the ascent.
struct Coverage {
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    std::vector<uint8_t> alpha;
    // Columns [inkBegin[y], inkEnd[y]) hold every non-zero pixel of row y, so blending can skip
    // the empty rest; empty vectors mean the whole width.
    std::vector<int> inkBegin, inkEnd;
    uint8_t at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
};

class Fonts {
  public:
    virtual ~Fonts() = default;

    // Distance between lines (ascent plus descent) and the baseline's depth below a line's top.
    virtual int lineHeight(const FontKey& f) = 0;
    virtual int ascent(const FontKey& f) = 0;
    // Sum of the advance widths of the characters (UTF-8), without kerning, as labels measure;
    // render draws each character at that same pen, so a line is as wide as it was measured.
    virtual int advance(const FontKey& f, std::string_view text) = 0;
    virtual Coverage render(const FontKey& f, std::string_view text) = 0;

    // The same as renderScaled, kept in a small cache for texts drawn every frame without a
    // widget of their own (the message box).
    const Coverage& renderCached(const FontKey& f, std::string_view text, int k = 1);

  private:
    struct Rendered {
        FontKey font;
        std::string text;
        int k;
        Coverage coverage;
    };
    std::list<Rendered> rendered_; // most recently used first
};

// A line of text at k times the font's pixel size. Lines are laid out with the 1x metrics and
// placed at k times their 1x positions, so every caption breaks and aligns as it does at 1x;
// the glyphs themselves keep the spacing the larger size gives them, no wider in all than k
// times the 1x advance, the baseline k times as deep as at 1x.
Coverage renderScaled(Fonts& fonts, const FontKey& f, std::string_view text, int k);

// Decodes the code point at byte `i` of UTF-8 text and the byte length of its sequence;
// malformed bytes count as one Latin-1 character each so that nothing is ever skipped.
char32_t decodeUtf8(std::string_view s, size_t i, int* length);

} // namespace ui
