/*
 * Scrolls, hit-tests, selects in and paints a wrapped text, keeping its state in the Control.
 * Scrolling, hit-testing and drawing all take their positions from textviewGeometry, which lays
 * the text out and so fills c.cache; the helpers that read the cache directly rely on that call
 * having come first. The press sets drag and dragY, and moves and repeats act on them until the
 * release resets drag. Scroll changes go through scrollTo, except for textviewClamp, which writes
 * scrollY itself. Drawing composes a picture kept in the cache and copies it to the canvas.
 */
#include "ui/textview.h"

#include <algorithm>

#include "ui/draw.h"
#include "ui/text.h"

namespace ui {

using render::Rect;

namespace {

constexpr int kBorder = 2;
constexpr int kBarWidth = 16;
constexpr int kMarginLeft = 3;
constexpr int kMarginRight = 3;
constexpr int kMarginTop = 1;
constexpr int kMinThumb = 8;
constexpr int kLinesPerNotch = 3;

// The bar's width comes off even when there is nothing to scroll, so the wrapping never depends on
// the line count it produces. A control 200 wide wraps at 200 - 4 - 16 - 6 = 174.
int wrapWidth(const Control& c) {
    return std::max(1, c.rect.w - 2 * kBorder - kBarWidth - kMarginLeft - kMarginRight);
}

// Takes any line number, since it clamps to 0..maxTop, and stores the result in pixels as a whole
// multiple of the line height.
void scrollTo(Control& c, int topLine, Fonts& fonts) {
    const TextviewGeometry geo = textviewGeometry(c, fonts);
    c.scrollY = std::clamp(topLine, 0, geo.maxTop) * geo.lineHeight;
}

void scrollBy(Control& c, int lines, Fonts& fonts) {
    scrollTo(c, textviewGeometry(c, fonts).topLine + lines, fonts);
}

// The text offset under a point, clamped to the lines there are.
int hitOffset(const Control& c, const TextviewGeometry& geo, int lx, int ly, Fonts& fonts) {
    const TextCache& tc = *c.cache;
    // Rounds down for points above the text too, where plain division would round towards zero:
    // with 13-pixel lines, dy = -1 gives -((1 + 12) / 13) = row -1, the line before the first one
    // shown.
    const int dy = ly - geo.textTop;
    const int row =
        (dy >= 0 ? dy / geo.lineHeight : -((-dy + geo.lineHeight - 1) / geo.lineHeight));
    const int line = std::clamp(geo.topLine + row, 0, geo.lineCount - 1);
    return offsetAt(tc.text, tc.lines[static_cast<size_t>(line)], lx - geo.textLeft, fonts,
                    tc.font);
}

void drawArrow(Canvas cv, Rect clip, Rect r, bool up, bool pressed, bool enabled) {
    if (pressed) {
        fillRect(cv, clip, r, kButtonFace);
        frameRect(cv, clip, r, kShadow);
    } else {
        drawRaised(cv, clip, r, kButtonFace);
    }
    // A small filled triangle, 7 pixels at its base and 4 high, centred on the button.
    const int shift = pressed ? 1 : 0;
    const int cx = r.x + (r.w - 1) / 2 + shift, cy = r.y + (r.h - 4) / 2 + shift;
    // Rows are 1, 3, 5 and 7 pixels wide; k = 0 is the tip, at the top for an up arrow and at the
    // bottom for a down arrow.
    auto triangle = [&](int dx, int dy, render::Rgb col) {
        for (int k = 0; k < 4; ++k) {
            const int y = up ? cy + k : cy + 3 - k;
            fillRect(cv, clip, {cx - k + dx, y + dy, 2 * k + 1, 1}, col);
        }
    };
    if (enabled) {
        triangle(0, 0, render::kBlack);
    } else {
        // The white copy, one pixel down and right, must come first so that the grey one covers it
        // and leaves only an etched edge.
        triangle(1, 1, render::kWhite);
        triangle(0, 0, kShadow);
    }
}

// The classic trough: a checkerboard of white and button face.
void drawTrough(Canvas cv, Rect clip, Rect r) {
    // Limited to the canvas in unscaled pixels, so the loops visit only cells that can show. The
    // colour follows absolute coordinates, which keeps the pattern in place whatever the clip.
    const Rect t =
        intersect(intersect(clip, r), {0, 0, cv.px.width() / cv.k, cv.px.height() / cv.k});
    for (int y = t.y; y < t.y + t.h; ++y)
        for (int x = t.x; x < t.x + t.w; ++x)
            cv.px.fillRect({x * cv.k, y * cv.k, cv.k, cv.k},
                           ((x + y) & 1) ? kButtonFace : render::kWhite);
}

} // namespace

TextviewGeometry textviewGeometry(const Control& c, Fonts& fonts) {
    TextviewGeometry geo;
    const int w = c.rect.w, h = c.rect.h;
    const TextCache& tc = textLayout(c, wrapWidth(c), fonts);
    // Both minimums of 1 protect the divisions below and in the callers.
    geo.lineHeight = std::max(1, tc.lineHeight);
    geo.lineCount = std::max(1, static_cast<int>(tc.lines.size()));
    geo.text = {kBorder, kBorder, std::max(0, w - 2 * kBorder - kBarWidth),
                std::max(0, h - 2 * kBorder)};
    geo.textLeft = kBorder + kMarginLeft;
    // A height of 100 with 13-pixel lines gives a text area of 96 and (96 - 1) / 13 = 7 whole
    // lines; 20 lines of text then make maxTop 13. A box lower than one line still counts as
    // showing one, so paging always moves.
    geo.visibleLines = std::max(1, (geo.text.h - kMarginTop) / geo.lineHeight);
    geo.maxTop = std::max(0, geo.lineCount - geo.visibleLines);
    geo.topLine = std::clamp(c.scrollY / geo.lineHeight, 0, geo.maxTop);
    geo.textTop = kBorder + kMarginTop;

    geo.bar = {w - kBorder - kBarWidth, kBorder, kBarWidth, std::max(0, h - 2 * kBorder)};
    // In a low control the arrows share the bar, so the trough's height can't go negative: a bar
    // of 21 gives two arrows of 10 and a trough of 1.
    const int arrowH = std::min(kBarWidth, geo.bar.h / 2);
    geo.up = {geo.bar.x, geo.bar.y, kBarWidth, arrowH};
    geo.down = {geo.bar.x, geo.bar.y + geo.bar.h - arrowH, kBarWidth, arrowH};
    geo.trough = {geo.bar.x, geo.bar.y + arrowH, kBarWidth, geo.bar.h - 2 * arrowH};
    geo.thumb = {geo.bar.x, geo.trough.y, 0, 0};
    if (geo.maxTop > 0 && geo.trough.h >= kMinThumb) {
        const int th =
            std::clamp(geo.trough.h * geo.visibleLines / geo.lineCount, kMinThumb, geo.trough.h);
        geo.thumb = {geo.bar.x, geo.trough.y + (geo.trough.h - th) * geo.topLine / geo.maxTop,
                     kBarWidth, th};
    }
    return geo;
}

void textviewClamp(Control& c, Fonts& fonts) {
    const TextviewGeometry geo = textviewGeometry(c, fonts);
    c.scrollY = geo.topLine * geo.lineHeight;
}

void textviewWheel(Control& c, int notches, Fonts& fonts) {
    scrollBy(c, -notches * kLinesPerNotch, fonts);
}

void textviewMouseDown(Control& c, int lx, int ly, Fonts& fonts) {
    const TextviewGeometry geo = textviewGeometry(c, fonts);
    c.drag = Drag::none;
    if (render::contains(geo.bar, lx, ly)) {
        if (geo.maxTop == 0) return; // nothing to scroll: the bar is dead
        if (render::contains(geo.up, lx, ly)) {
            c.drag = Drag::lineUp;
        } else if (render::contains(geo.down, lx, ly)) {
            c.drag = Drag::lineDown;
        } else if (render::contains(geo.thumb, lx, ly)) {
            c.drag = Drag::thumb;
            // For the thumb, dragY is the grip's distance from the thumb's top; for a page click
            // it is the pointer's own y.
            c.dragY = ly - geo.thumb.y;
            return;
        } else if (render::contains(geo.trough, lx, ly)) {
            c.drag = ly < geo.thumb.y ? Drag::pageUp : Drag::pageDown;
            c.dragY = ly;
        }
        // The first step of an arrow or page click uses the same code as its repeats, so drag and
        // dragY must be set by now.
        textviewRepeat(c, fonts);
        return;
    }
    c.caret = c.anchor = hitOffset(c, geo, lx, ly, fonts);
    c.drag = Drag::select;
}

void textviewMouseMove(Control& c, int lx, int ly, Fonts& fonts) {
    if (c.drag == Drag::thumb) {
        const TextviewGeometry geo = textviewGeometry(c, fonts);
        const int travel = geo.trough.h - geo.thumb.h;
        // A thumb that fills the trough has nowhere to go, and the division below needs a positive
        // travel.
        if (travel <= 0) return;
        const int pos = std::clamp(ly - c.dragY - geo.trough.y, 0, travel);
        scrollTo(c, (pos * geo.maxTop + travel / 2) / travel, fonts);
    } else if (c.drag == Drag::select) {
        TextviewGeometry geo = textviewGeometry(c, fonts);
        // Dragging past the top or bottom of the text scrolls it a line at a time.
        if (ly < geo.text.y)
            scrollBy(c, -1, fonts);
        else if (ly >= geo.text.y + geo.text.h)
            scrollBy(c, 1, fonts);
        // Taken again because hitOffset counts from topLine, which the scroll may have changed;
        // the old geometry would put the caret a line off.
        geo = textviewGeometry(c, fonts);
        c.caret = hitOffset(c, geo, lx, ly, fonts);
    } else if (c.drag == Drag::pageUp || c.drag == Drag::pageDown) {
        // Keeps the pointer current, so that textviewRepeat stops paging where the mouse is now.
        c.dragY = ly;
    }
}

// Caret and anchor stay, so the selection outlives the release.
void textviewMouseUp(Control& c) {
    c.drag = Drag::none;
}

void textviewRepeat(Control& c, Fonts& fonts) {
    const TextviewGeometry geo = textviewGeometry(c, fonts);
    switch (c.drag) {
    case Drag::lineUp:
        scrollBy(c, -1, fonts);
        break;
    case Drag::lineDown:
        scrollBy(c, 1, fonts);
        break;
    case Drag::pageUp:
        // Tested before each step, so paging ends once the thumb's top is at or above the pointer,
        // and never turns back.
        if (c.dragY < geo.thumb.y) scrollBy(c, -geo.visibleLines, fonts);
        break;
    case Drag::pageDown:
        if (c.dragY >= geo.thumb.y + geo.thumb.h) scrollBy(c, geo.visibleLines, fonts);
        break;
    default:
        break;
    }
}

bool textviewKey(Control& c, Key k, bool /*shift*/, Fonts& fonts) {
    const TextviewGeometry geo = textviewGeometry(c, fonts);
    switch (k) {
    case Key::up:
        scrollBy(c, -1, fonts);
        return true;
    case Key::down:
        scrollBy(c, 1, fonts);
        return true;
    case Key::pageUp:
        scrollBy(c, -geo.visibleLines, fonts);
        return true;
    case Key::pageDown:
        scrollBy(c, geo.visibleLines, fonts);
        return true;
    case Key::home:
        scrollTo(c, 0, fonts);
        return true;
    case Key::end:
        scrollTo(c, geo.maxTop, fonts);
        return true;
    // Changes only the selection; the scroll position stays.
    case Key::selectAll:
        c.anchor = 0;
        c.caret = static_cast<int>(c.text.size());
        return true;
    default:
        return false;
    }
}

std::string textviewSelection(const Control& c) {
    const int n = static_cast<int>(c.text.size());
    // The caret may lie before the anchor after a backward drag, and both may lie past the end if
    // the text has since become shorter.
    const int b = std::clamp(std::min(c.caret, c.anchor), 0, n);
    const int e = std::clamp(std::max(c.caret, c.anchor), 0, n);
    return c.text.substr(static_cast<size_t>(b), static_cast<size_t>(e - b));
}

namespace {

// Draws the whole view into `out` with its top-left corner at (0, 0).
void composeTextview(Canvas out, const Control& c, const TextviewGeometry& geo, Fonts& fonts,
                     bool focused) {
    TextCache& tc = *c.cache;
    const Rect all{0, 0, c.rect.w, c.rect.h};
    out.px.fill(c.back);
    drawSunkenBorder(out, all, all);
    const Rect textClip = intersect(all, geo.text);
    const int n = static_cast<int>(tc.text.size());
    const int selB = std::clamp(std::min(c.caret, c.anchor), 0, n);
    const int selE = std::clamp(std::max(c.caret, c.anchor), 0, n);
    // Goes one line past the whole ones, to show the partly visible line at the bottom; textClip
    // cuts it off.
    for (int i = geo.topLine; i < geo.lineCount && i <= geo.topLine + geo.visibleLines; ++i) {
        const TextLine& line = tc.lines[static_cast<size_t>(i)];
        const int lx = geo.textLeft;
        const int ly = geo.textTop + (i - geo.topLine) * geo.lineHeight;
        int sx0 = 0, sx1 = 0;
        const int b = std::max(selB, line.begin), e = std::min(selE, line.next);
        if (b < e) {
            sx0 = offsetX(tc.text, line, b, fonts, tc.font);
            sx1 = offsetX(tc.text, line, e, fonts, tc.font);
        }
        drawSelectedText(out, textClip, lineImage(tc, static_cast<size_t>(i), out.k, fonts), lx, ly,
                         geo.lineHeight, c.fore, sx0, sx1);
        // An offset equal to line.next belongs to the following line, so the caret is drawn once;
        // only the last line accepts it at its end.
        if (focused && c.caret == c.anchor && c.caret >= line.begin &&
            (c.caret < line.next || i == geo.lineCount - 1)) {
            const int cx = lx + offsetX(tc.text, line, c.caret, fonts, tc.font);
            fillRect(out, textClip, {cx, ly, 1, geo.lineHeight}, render::kBlack);
        }
    }

    const bool scrollable = geo.maxTop > 0;
    drawArrow(out, all, geo.up, true, c.drag == Drag::lineUp, scrollable);
    drawArrow(out, all, geo.down, false, c.drag == Drag::lineDown, scrollable);
    if (scrollable) {
        drawTrough(out, all, geo.trough);
        if (geo.thumb.w > 0) drawRaised(out, all, geo.thumb, kButtonFace);
    } else {
        fillRect(out, all, geo.trough, kButtonFace);
    }
}

} // namespace

void drawTextview(Canvas cv, Rect clip, Rect box, const Control& c, Fonts& fonts, bool focused) {
    const TextviewGeometry geo = textviewGeometry(c, fonts);
    TextCache& tc = *c.cache;
    const int k = cv.k;
    // Holds what shows in the picture apart from text, font and wrapping, whose changes clear
    // viewValid in textLayout. The geometry call above must therefore precede the test, and
    // anything new that composeTextview draws from must join this state or the picture goes stale.
    const TextCache::ViewState state{k,        box.w,   box.h,  geo.topLine, c.caret,
                                     c.anchor, focused, c.drag, c.fore,      c.back};
    if (!tc.viewValid || !(tc.viewState == state)) {
        if (tc.view.width() != box.w * k || tc.view.height() != box.h * k)
            tc.view = render::Bitmap(box.w * k, box.h * k);
        composeTextview({tc.view, k}, c, geo, fonts, focused);
        tc.viewState = state;
        tc.viewValid = true;
        ++tc.viewDraws;
    }
    render::draw(cv.px, render::atScale(clip, k), render::atScale(box, k), tc.view,
                 {0, 0, box.w * k, box.h * k}, render::Rop::copy);
}

} // namespace ui
