#include "ui/text.h"

#include <algorithm>
#include <memory>

namespace ui {

FontKey fontKey(const Font& f) {
    FontKey k;
    k.family = f.family ? f.family : "";
    k.pixels = f.points > 0 ? pointsToPixels(f.points) : 11;
    k.bold = f.bold;
    k.italic = f.italic;
    return k;
}

namespace {

bool isBreak(char ch) {
    return ch == '\r' || ch == '\n';
}

} // namespace

namespace {

// Pixels from the start of the text to each byte (character starts only; a line break is no
// width), so the width of any stretch is one subtraction.
std::vector<int> pixelsToEachByte(std::string_view text, const MeasureFn& measure) {
    const int n = static_cast<int>(text.size());
    std::vector<int> px(text.size() + 1, 0);
    for (int i = 0; i < n;) {
        int len = 1;
        decodeUtf8(text, static_cast<size_t>(i), &len);
        len = std::min(len, n - i);
        const int w = isBreak(text[i]) ? 0 : measure(text.substr(i, len));
        for (int k = 1; k <= len; ++k)
            px[i + k] = px[i] + w;
        i += len;
    }
    return px;
}

struct Wrapper {
    std::string_view text;
    std::vector<int> px;
    int width;
    bool cutLongWords;

    int widthBetween(int a, int b) const { return px[b] - px[a]; }

    // The next line of the paragraph that ends at `stop`, from `pos` on; `pos` moves to where
    // the line after it starts.
    TextLine nextLine(int& pos, int stop) const {
        TextLine line{pos, pos, pos, 0};
        int x = 0;
        bool hasWord = false;
        while (pos < stop) {
            int a = pos;
            while (a < stop && text[a] != ' ')
                ++a;
            int b = a;
            while (b < stop && text[b] == ' ')
                ++b;
            if (a == pos) { // blanks that open a paragraph: an indent, drawn as such
                x += widthBetween(a, b);
                pos = b;
                continue;
            }
            const int word = widthBetween(pos, a);
            const bool overlong = !hasWord && word > width;
            // A word that fits, or one too wide for any line kept whole past the edge.
            if (x + word <= width || (overlong && !cutLongWords && x == 0)) {
                x += word;
                line.end = a;
                line.width = x;
                x += widthBetween(a, b);
                pos = b;
                hasWord = true;
                continue;
            }
            if (!overlong) break;     // the word starts the next line
            if (!cutLongWords) break; // after an indent: on a line of its own
            cutOverlongWord(line, pos, a, x);
            break;
        }
        line.next = pos;
        return line;
    }

    // A word wider than the box: keep what fits (at least one character on an empty line).
    void cutOverlongWord(TextLine& line, int& pos, int wordEnd, int x) const {
        int cut = pos;
        while (cut < wordEnd) {
            const int nx = nextChar(text, cut);
            if (x + widthBetween(pos, nx) > width) break;
            cut = nx;
        }
        if (cut == pos && x == 0) cut = nextChar(text, pos);
        if (cut > pos) {
            line.end = cut;
            line.width = x + widthBetween(pos, cut);
        }
        pos = cut;
    }
};

} // namespace

std::vector<TextLine> wrapText(std::string_view text, int width, const MeasureFn& measure,
                               bool cutLongWords) {
    const Wrapper wrap{text, pixelsToEachByte(text, measure), width, cutLongWords};
    const int n = static_cast<int>(text.size());
    std::vector<TextLine> lines;
    int pos = 0;
    while (true) {
        int stop = pos; // end of this paragraph
        while (stop < n && !isBreak(text[stop]))
            ++stop;
        do
            lines.push_back(wrap.nextLine(pos, stop));
        while (pos < stop);

        if (stop >= n) break;
        // The line break: CR LF, or a lone CR or LF.
        pos = stop + ((text[stop] == '\r' && stop + 1 < n && text[stop + 1] == '\n') ? 2 : 1);
        lines.back().next = pos;
        if (pos >= n) { // a text ending in a line break has an empty last line
            lines.push_back(TextLine{n, n, n, 0});
            break;
        }
    }
    return lines;
}

std::vector<TextLine> wrapText(std::string_view text, int width, Fonts& fonts, const FontKey& f,
                               bool cutLongWords) {
    return wrapText(
        text, width, [&](std::string_view s) { return fonts.advance(f, s); }, cutLongWords);
}

int alignedX(Align a, int boxWidth, int lineWidth) {
    switch (a) {
    case Align::left:
        return 0;
    case Align::centre:
        return (boxWidth - lineWidth) / 2;
    case Align::right:
        return boxWidth - lineWidth;
    }
    return 0;
}

TextCache& textLayout(const Control& c, int width, Fonts& fonts) {
    if (!c.cache) c.cache = std::make_shared<TextCache>();
    TextCache& tc = *c.cache;
    const FontKey key = fontKey(c.font);
    if (tc.width == width && tc.cutLongWords == c.cutLongWords && tc.text == c.text &&
        tc.font == key)
        return tc;
    tc.text = c.text;
    tc.font = key;
    tc.width = width;
    tc.cutLongWords = c.cutLongWords;
    tc.lineHeight = fonts.lineHeight(key);
    tc.lines = wrapText(tc.text, width, fonts, key, c.cutLongWords);
    ++tc.layouts;
    tc.viewValid = false;
    tc.scaledK = 0;
    tc.images.clear();
    tc.images.reserve(tc.lines.size());
    for (const TextLine& l : tc.lines) {
        if (l.end > l.begin) {
            tc.images.push_back(
                fonts.render(key, std::string_view(tc.text).substr(l.begin, l.end - l.begin)));
            ++tc.renders;
        } else {
            tc.images.emplace_back();
        }
    }
    return tc;
}

const Coverage& lineImage(TextCache& tc, size_t i, int k, Fonts& fonts) {
    if (k == 1) return tc.images[i];
    if (tc.scaledK != k || tc.scaled.size() != tc.lines.size()) {
        tc.scaledK = k;
        tc.scaled.assign(tc.lines.size(), Coverage{});
        tc.scaledMade.assign(tc.lines.size(), 0);
    }
    if (!tc.scaledMade[i]) {
        const TextLine& l = tc.lines[i];
        if (l.end > l.begin)
            tc.scaled[i] = renderScaled(
                fonts, tc.font, std::string_view(tc.text).substr(l.begin, l.end - l.begin), k);
        tc.scaledMade[i] = 1;
    }
    return tc.scaled[i];
}

void blendCoverage(render::Bitmap& frame, render::Rect clip, const Coverage& img, int x, int y,
                   render::Rgb colour) {
    if (img.width == 0) return;
    const render::Rect r = intersect(intersect(clip, {0, 0, frame.width(), frame.height()}),
                                     {x - img.originX, y - img.originY, img.width, img.height});
    const int sx0 = x - img.originX, sy0 = y - img.originY;
    const bool spans = img.inkBegin.size() == static_cast<size_t>(img.height);
    for (int py = r.y; py < r.y + r.h; ++py) {
        const int sy = py - sy0;
        int x0 = r.x, x1 = r.x + r.w;
        if (spans) {
            x0 = std::max(x0, sx0 + img.inkBegin[sy]);
            x1 = std::min(x1, sx0 + img.inkEnd[sy]);
        }
        const uint8_t* src = &img.alpha[static_cast<size_t>(sy) * img.width];
        uint8_t* dst = frame.row(py) + x0 * 3;
        // No test for empty pixels: glyph edges are too irregular for branches to pay off, and
        // a zero coverage leaves the pixel as it was.
        for (int px = x0; px < x1; ++px, dst += 3) {
            const unsigned a = src[px - sx0], na = 255 - a;
            dst[0] = static_cast<uint8_t>((dst[0] * na + colour.r * a + 127) / 255);
            dst[1] = static_cast<uint8_t>((dst[1] * na + colour.g * a + 127) / 255);
            dst[2] = static_cast<uint8_t>((dst[2] * na + colour.b * a + 127) / 255);
        }
    }
}

int nextChar(std::string_view text, int offset) {
    const int n = static_cast<int>(text.size());
    if (offset >= n) return n;
    int len = 1;
    decodeUtf8(text, static_cast<size_t>(offset), &len);
    return std::min(n, offset + len);
}

int prevChar(std::string_view text, int offset) {
    if (offset <= 0) return 0;
    int p = offset - 1;
    while (p > 0 && (static_cast<unsigned char>(text[p]) & 0xC0) == 0x80)
        --p;
    // Only a well-formed sequence that ends exactly at `offset` is one character.
    return nextChar(text, p) == offset ? p : offset - 1;
}

int offsetX(std::string_view text, const TextLine& line, int offset, Fonts& fonts,
            const FontKey& f) {
    offset = std::clamp(offset, line.begin, std::max(line.begin, line.next));
    int end = offset;
    while (end > line.begin && isBreak(text[end - 1]))
        --end; // a line break has no width
    return fonts.advance(f, text.substr(line.begin, end - line.begin));
}

int offsetAt(std::string_view text, const TextLine& line, int x, Fonts& fonts, const FontKey& f) {
    int pos = line.begin, at = 0;
    while (pos < line.end) {
        const int nx = nextChar(text, pos);
        const int w = fonts.advance(f, text.substr(pos, nx - pos));
        if (x < at + (w + 1) / 2) return pos;
        at += w;
        pos = nx;
    }
    return line.end;
}

} // namespace ui
