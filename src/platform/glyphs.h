#pragma once
// Fonts found by family name and turned into antialiased coverage maps. The only code that
// talks to SDL_ttf and fontconfig; the widgets lay out and blend text themselves.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One face at one pixel size. An empty family is the platform default font.
struct FontKey {
    std::string family;
    int pixels = 11; // em height in pixels
    bool bold = false;
    bool italic = false;
    friend auto operator<=>(const FontKey&, const FontKey&) = default;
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

class Glyphs {
  public:
    Glyphs();
    ~Glyphs();
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

    // Distance between lines (ascent plus descent) and the baseline's depth below a line's top.
    int lineHeight(const FontKey& f);
    int ascent(const FontKey& f);
    // Sum of the advance widths of the characters (UTF-8), without kerning, as labels measure.
    int advance(const FontKey& f, std::string_view text);
    // Advance of one character given as a code point.
    int advanceOf(const FontKey& f, char32_t ch);
    Coverage render(const FontKey& f, std::string_view text);
    // The same, kept in a small cache for texts drawn every frame without a widget of their own.
    const Coverage& renderCached(const FontKey& f, std::string_view text);

    // The font file that serves `f`, empty when no font at all could be opened.
    std::string fileOf(const FontKey& f);
    // How many strings were rendered so far; lets tests see that frames reuse their text.
    long renders() const { return renders_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    long renders_ = 0;
};

// Decodes the code point at byte `i` of UTF-8 text and the byte length of its sequence;
// malformed bytes count as one Latin-1 character each so that nothing is ever skipped.
char32_t decodeUtf8(std::string_view s, size_t i, int* length);

} // namespace platform
