#pragma once
// Word wrap and the cached, rendered text of a control. Lines wrap the way Windows labels wrap,
// so captions padded with blanks (the statistics titles) land on the rows they were made for.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "render/bitmap.h"
#include "ui/control.h"
#include "ui/fonts.h"

namespace ui {

// The font a control names, at its pixel size; the default family is Liberation Sans 11 px.
FontKey fontKey(const Font& f);

struct TextLine {
    int begin = 0; // first byte of the line
    int end = 0;   // end of what is drawn: trailing blanks and the line break are left out
    int next = 0;  // first byte of the following line (equal to the text size for the last)
    int width = 0; // pixels from begin to end
};

// Width in pixels of a piece of text. Widths must add up: w(a + b) == w(a) + w(b).
using MeasureFn = std::function<int(std::string_view)>;

// Greedy wrap into lines at most `width` pixels wide. A run of blanks belongs to the word before
// it and is not drawn at a line end, so it never pushes the next word further down; a word wider
// than the box is cut at the box edge (or, without `cutLongWords`, kept whole on a line of its
// own); CR LF (or a lone CR or LF) ends a line. Always at least one line, even for empty text.
std::vector<TextLine> wrapText(std::string_view text, int width, const MeasureFn& measure,
                               bool cutLongWords = true);
std::vector<TextLine> wrapText(std::string_view text, int width, Fonts& fonts, const FontKey& f,
                               bool cutLongWords = true);

// Left edge of a line of `lineWidth` pixels in a box `boxWidth` wide.
int alignedX(Align a, int boxWidth, int lineWidth);

// Laid-out and rendered text of one control. The coverage does not depend on the colour, so a
// colour change costs nothing; text, font or wrapping width changes rebuild it.
struct TextCache {
    std::string text;
    FontKey font;
    int width = -1;
    bool cutLongWords = true;
    int lineHeight = 0;
    std::vector<TextLine> lines;
    std::vector<Coverage> images; // one per line, empty for blank lines
    long layouts = 0;             // how often the text was laid out
    long renders = 0;             // how many line images were rendered
    // The lines at the one other scale the text was last drawn at, each rendered the first time
    // it shows.
    int scaledK = 0;
    std::vector<Coverage> scaled;
    std::vector<char> scaledMade;

    // A text view's finished picture (background, lines, selection, caret and scroll bar), so
    // that a frame only copies it; redrawn when anything that shows in it changes.
    struct ViewState {
        int k = 1, w = 0, h = 0, topLine = 0, caret = 0, anchor = 0;
        bool focused = false;
        Drag drag = Drag::none;
        render::Rgb fore, back;
        friend bool operator==(const ViewState&, const ViewState&) = default;
    };
    render::Bitmap view; // at scale viewState.k
    ViewState viewState;
    bool viewValid = false;
    long viewDraws = 0; // how often the picture was redrawn
};

// Brings `c.cache` up to date for wrapping at `width` pixels and returns it. Nothing is measured
// or rendered when text, font and width are unchanged.
TextCache& textLayout(const Control& c, int width, Fonts& fonts);

// The rendered line `i` at scale k (see renderScaled).
const Coverage& lineImage(TextCache& tc, size_t i, int k, Fonts& fonts);

// Blends a rendered line whose line box has its top-left corner at pixel (x, y), in `colour`.
void blendCoverage(render::Bitmap& frame, render::Rect clip, const Coverage& img, int x, int y,
                   render::Rgb colour);

// Pixel offset of byte `offset` from the start of line `line` (offsets beyond the line's drawn
// end count the blanks after it).
int offsetX(std::string_view text, const TextLine& line, int offset, Fonts& fonts,
            const FontKey& f);
// Byte offset in [line.begin, line.end] nearest to pixel `x` from the line's start.
int offsetAt(std::string_view text, const TextLine& line, int x, Fonts& fonts, const FontKey& f);

// Byte offsets of the next and previous character boundary in UTF-8 text.
int nextChar(std::string_view text, int offset);
int prevChar(std::string_view text, int offset);

using render::intersect;

} // namespace ui
