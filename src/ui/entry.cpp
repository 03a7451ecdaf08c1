/*
 * Edits and draws a single line of UTF-8 text held in a Control, where caret and anchor are byte
 * offsets and the selection lies between them. Keys, typing and pasting change the text through
 * eraseSelection, after both offsets have been made valid. No scroll position is stored:
 * entryTextX works it out from the caret, and the mouse functions and drawEntry both use it, so a
 * click lands on the character that is drawn there.
 */
#include "ui/entry.h"

#include <algorithm>

#include "ui/draw.h"
#include "ui/text.h"

namespace ui {

namespace {

// Equals the two rings that drawSunkenBorder paints.
constexpr int kBorder = 2;
constexpr int kMargin = 2;
constexpr int kNoWrap = 1 << 28;

// The caller may have replaced the text behind the entry's back: an offset inside the text, on
// the start of a character.
int validOffset(const std::string& text, int v) {
    // In a text holding one two-byte character, offset 1 falls on its second byte and steps back
    // to 0. The end of the text is a valid offset and is left alone.
    const int n = static_cast<int>(text.size());
    v = std::clamp(v, 0, n);
    while (v > 0 && v < n && (static_cast<unsigned char>(text[v]) & 0xC0) == 0x80)
        --v;
    return v;
}

// Comes before any edit: std::string's erase, insert and substr throw when the offset is past the
// end.
void normalise(Control& c) {
    c.caret = validOffset(c.text, c.caret);
    c.anchor = validOffset(c.text, c.anchor);
}

int selBegin(const Control& c) {
    return std::min(c.caret, c.anchor);
}
int selEnd(const Control& c) {
    return std::max(c.caret, c.anchor);
}

// Length limits count characters, not bytes, so an accented letter counts as one.
int countChars(std::string_view s) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(s.size()); i = nextChar(s, i))
        ++n;
    return n;
}

// Needs normalised offsets. With nothing selected it removes nothing and leaves the caret in
// place.
void eraseSelection(Control& c) {
    const int b = selBegin(c), e = selEnd(c);
    c.text.erase(static_cast<size_t>(b), static_cast<size_t>(e - b));
    c.caret = c.anchor = b;
}

// Presents the text as one laid-out line, so the offset helpers made for wrapped text work here
// too.
TextLine wholeLine(const Control& c, int width) {
    const int n = static_cast<int>(c.text.size());
    return TextLine{0, n, n, width};
}

// An entry 100 wide has 100 - 2 * (2 + 2) = 92 pixels for text.
int innerWidth(const Control& c) {
    return std::max(1, c.rect.w - 2 * (kBorder + kMargin));
}

} // namespace

// False only means that the key was not Enter; keys the entry ignores return it as well.
bool entryKey(Control& c, Key k, bool shift) {
    normalise(c);
    const bool hasSel = c.caret != c.anchor;
    const int n = static_cast<int>(c.text.size());
    switch (k) {
    case Key::enter:
        return true;
    case Key::backspace:
        // Selects the one character before the caret, so that both cases end in the same erase.
        if (!hasSel) c.anchor = prevChar(c.text, c.caret);
        eraseSelection(c);
        break;
    case Key::del:
        if (!hasSel) c.anchor = nextChar(c.text, c.caret);
        eraseSelection(c);
        break;
    case Key::left:
    case Key::right: {
        const bool left = k == Key::left;
        // Shift moves the caret and leaves the anchor, growing or shrinking the selection. Without
        // Shift a selection collapses to the side of the arrow and no step is taken: with 2 to 5
        // selected, left goes to 2 and right to 5.
        if (shift)
            c.caret = left ? prevChar(c.text, c.caret) : nextChar(c.text, c.caret);
        else if (hasSel)
            c.caret = c.anchor = left ? selBegin(c) : selEnd(c);
        else
            c.caret = c.anchor = left ? prevChar(c.text, c.caret) : nextChar(c.text, c.caret);
        break;
    }
    case Key::home:
    case Key::end:
        c.caret = k == Key::home ? 0 : n;
        if (!shift) c.anchor = c.caret;
        break;
    case Key::selectAll:
        c.anchor = 0;
        c.caret = n;
        break;
    default:
        break;
    }
    return false;
}

void entryType(Control& c, const std::string& text) {
    normalise(c);
    std::string clean;
    for (char ch : text) {
        if (ch == '\r' || ch == '\n') break; // one line only, as a pasted paragraph's first line
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be dropped as
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7F) continue;
        clean += ch;
    }
    if (c.maxLength > 0) {
        // The selection is about to be replaced, so only characters outside it use up the limit.
        // With a limit of 5 and "34" selected in "12345", 3 are kept and 2 fit: typing "678" gives
        // "12675".
        const int kept = countChars(c.text) -
                         countChars(c.text.substr(static_cast<size_t>(selBegin(c)),
                                                  static_cast<size_t>(selEnd(c) - selBegin(c))));
        // Text set directly by the caller may already exceed the limit, which would make the room
        // negative.
        int room = std::max(0, c.maxLength - kept);
        int cut = 0;
        // Advances by whole characters, so the cut never splits a UTF-8 sequence.
        while (room > 0 && cut < static_cast<int>(clean.size())) {
            cut = nextChar(clean, cut);
            --room;
        }
        clean.resize(static_cast<size_t>(cut));
    }
    // Follows the count above, which still needs the old selection. It also puts the caret where
    // the new text goes in.
    eraseSelection(c);
    c.text.insert(static_cast<size_t>(c.caret), clean);
    c.caret = c.anchor = c.caret + static_cast<int>(clean.size());
}

// Filters character by character, so a pasted "$1,250.50" goes in as "1250.50".
void entryTypeAmount(Control& c, const std::string& text) {
    std::string amount;
    for (char ch : text) {
        if (ch == '\r' || ch == '\n') break; // the first line only, as entryType takes it
        if ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-' || ch == '.') amount += ch;
    }
    // Nothing to type leaves the selection as it was, rather than erasing it.
    if (!amount.empty()) entryType(c, amount);
}

// Selecting everything first makes entryType replace it all under its usual filtering; an empty
// text clears the entry.
void entrySetText(Control& c, const std::string& text) {
    c.anchor = 0;
    c.caret = static_cast<int>(c.text.size());
    entryType(c, text);
}

// The control is const and cannot be normalised, so stale offsets are clamped to the text here.
std::string entrySelection(const Control& c) {
    const int n = static_cast<int>(c.text.size());
    const int b = std::clamp(selBegin(c), 0, n), e = std::clamp(selEnd(c), 0, n);
    return c.text.substr(static_cast<size_t>(b), static_cast<size_t>(e - b));
}

int entryTextX(const Control& c, Fonts& fonts) {
    const FontKey f = fontKey(c.font);
    const int inner = innerWidth(c);
    const int textW = fonts.advance(f, c.text);
    const int left = kBorder + kMargin;
    // Strictly less, so that a caret after the last character still has a column of its own.
    if (textW < inner) return left + alignedX(c.align, inner, textW);
    const int caretX = offsetX(c.text, wholeLine(c, textW), validOffset(c.text, c.caret), fonts, f);
    // With 92 pixels inside and the caret 120 into the text, the text starts at 4 + 91 - 120 =
    // -25, which puts the caret at 95, the last inner column. A caret that fits leaves the start
    // of the text in view.
    return caretX > inner - 1 ? left + inner - 1 - caretX : left;
}

void entryMouseDown(Control& c, int localX, Fonts& fonts) {
    // Must be read before the caret changes, since the scroll shown at the time of the click
    // depends on the old caret.
    const int x0 = entryTextX(c, fonts);
    const FontKey f = fontKey(c.font);
    c.caret = c.anchor = offsetAt(c.text, wholeLine(c, 0), localX - x0, fonts, f);
    c.drag = Drag::select;
}

// Moves only the caret; the anchor stays where the press put it. The start is worked out afresh
// each time, because the previous move may have scrolled the text.
void entryMouseMove(Control& c, int localX, Fonts& fonts) {
    if (c.drag != Drag::select) return;
    const int x0 = entryTextX(c, fonts);
    c.caret = offsetAt(c.text, wholeLine(c, 0), localX - x0, fonts, fontKey(c.font));
}

void entryMouseUp(Control& c) {
    c.drag = Drag::none;
}

void drawEntry(Canvas cv, render::Rect clip, render::Rect box, const Control& c, Fonts& fonts,
               bool focused) {
    fillRect(cv, clip, box, c.back);
    drawSunkenBorder(cv, clip, box);
    // Keeps scrolled text off the border.
    const render::Rect inner = intersect(
        clip, {box.x + kBorder, box.y + kBorder, box.w - 2 * kBorder, box.h - 2 * kBorder});
    if (inner.w <= 0 || inner.h <= 0) return;

    TextCache& tc = textLayout(c, kNoWrap, fonts); // entry text never wraps
    const FontKey f = fontKey(c.font);
    const int x0 = box.x + entryTextX(c, fonts);
    const int y0 = box.y + (box.h - tc.lineHeight) / 2;
    const int caret = validOffset(c.text, c.caret), anchor = validOffset(c.text, c.anchor);
    // Relies on the layout having at least one line, even for an empty text.
    const TextLine line = wholeLine(c, tc.lines.front().width);
    // Like a Windows edit box, the selection only shows while the entry has the focus.
    int sx0 = 0, sx1 = 0;
    // Equal bounds make drawSelectedText draw the line plain.
    if (focused && caret != anchor) {
        sx0 = offsetX(c.text, line, std::min(caret, anchor), fonts, f);
        sx1 = offsetX(c.text, line, std::max(caret, anchor), fonts, f);
    }
    drawSelectedText(cv, inner, lineImage(tc, 0, cv.k, fonts), x0, y0, tc.lineHeight,
                     c.enabled ? c.fore : kShadow, sx0, sx1);
    // A disabled entry shows no caret, even with the focus.
    if (focused && c.enabled) {
        const int cx = x0 + offsetX(c.text, line, caret, fonts, f);
        fillRect(cv, inner, {cx, y0, 1, tc.lineHeight}, c.fore);
    }
}

} // namespace ui
