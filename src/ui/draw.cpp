/*
 * Paints the controls onto a canvas, working in play-field pixels. drawControl is the way in: it
 * limits the clip to the control's box and the canvas, then hands on by kind, with labels and
 * buttons painted here and entries and text views by their own draw functions. Those build on the
 * shared pieces below, where fillRect, drawText and drawFocusRect turn positions into frame pixels
 * by cv.k. Later calls paint over earlier ones, so faces go down before edges and captions.
 */
#include "ui/draw.h"

#include <algorithm>

#include "ui/entry.h"
#include "ui/text.h"
#include "ui/textview.h"

namespace ui {

using render::Rect;
using render::Rgb;

namespace {

// A box smaller than 2 * d comes out with a zero or negative size, which ring and drawFocusRect
// skip.
Rect inset(Rect r, int d) {
    return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
}

// Greyed-out text: a white copy one pixel down and right under a grey one.
void blendText(Canvas cv, Rect clip, const Coverage& img, int x, int y, Rgb colour, bool enabled) {
    if (enabled) {
        drawText(cv, clip, img, x, y, colour);
    } else {
        // The grey copy must come second, so that it covers the white one where they overlap.
        drawText(cv, clip, img, x + 1, y + 1, render::kWhite);
        drawText(cv, clip, img, x, y, kShadow);
    }
}

void drawLabel(Canvas cv, Rect clip, Rect box, const Control& c, Fonts& fonts) {
    // A bordered value keeps a small margin inside its line so digits never touch it.
    const int pad = c.border ? 3 : 0;
    // A bordered box 50 wide leaves 50 - 2 * 3 = 44 pixels for the text.
    const Rect area{box.x + pad, box.y + (c.border ? 1 : 0), box.w - 2 * pad,
                    box.h - (c.border ? 2 : 0)};
    const Rect textClip = intersect(clip, c.border ? inset(box, 1) : box);
    // A box narrower than its padding would otherwise ask for a layout of zero or negative width.
    TextCache& tc = textLayout(c, std::max(1, area.w), fonts);
    for (size_t i = 0; i < tc.lines.size(); ++i) {
        const int ly = area.y + static_cast<int>(i) * tc.lineHeight;
        // Lines run downwards, so once one starts at or below the clip's bottom edge the rest do
        // too.
        if (ly >= textClip.y + textClip.h) break;
        const int lx = area.x + alignedX(c.align, area.w, tc.lines[i].width);
        blendText(cv, textClip, lineImage(tc, i, cv.k, fonts), lx, ly, c.fore, c.enabled);
    }
    // Takes the wider clip, because textClip leaves out the very ring the frame is drawn on.
    if (c.border) frameRect(cv, clip, box, render::kBlack);
}

void drawButton(Canvas cv, Rect clip, Rect box, const Control& c, Fonts& fonts, bool focused) {
    // The button Enter presses wears the focus ring: a black frame round its bevel and the dotted
    // rectangle inside, as the classic default button does.
    const bool ring = focused && c.enabled;
    // The bevel gives up one pixel on each side to the black frame, so the button keeps its outer
    // size when the focus comes and goes.
    const Rect bevel = ring ? inset(box, 1) : box;
    if (c.pressed)
        drawPushed(cv, clip, bevel, c.back);
    else
        drawRaised(cv, clip, bevel, c.back);
    if (ring) frameRect(cv, clip, box, render::kBlack);
    // The caption wraps inside the bevel and stays centred both ways as one block.
    const Rect inner = inset(box, 2);
    // The width comes from the box rather than the bevel, so gaining the focus never rewraps the
    // caption.
    TextCache& tc = textLayout(c, std::max(1, inner.w), fonts);
    const int shift = c.pressed ? 1 : 0;
    const int blockH = static_cast<int>(tc.lines.size()) * tc.lineHeight;
    // In a box 23 high, one line of 13 starts (23 - 13) / 2 = 5 pixels down, or 6 while pressed. A
    // block taller than the box gets a negative offset and is clipped at both ends.
    const int top = box.y + (box.h - blockH) / 2 + shift;
    const Rect textClip = intersect(clip, inner);
    for (size_t i = 0; i < tc.lines.size(); ++i) {
        const int lx = box.x + alignedX(Align::centre, box.w, tc.lines[i].width) + shift;
        blendText(cv, textClip, lineImage(tc, i, cv.k, fonts), lx,
                  top + static_cast<int>(i) * tc.lineHeight, c.fore, c.enabled);
    }
    // Four pixels in clears the black frame (pixel 0) and the two bevel rings (1 and 2), with one
    // pixel of face between.
    if (ring) drawFocusRect(cv, clip, inset(box, 4));
}

} // namespace

// Clips before scaling, so a clipped edge still falls between whole k x k blocks.
void fillRect(Canvas cv, Rect clip, Rect r, Rgb c) {
    cv.px.fillRect(render::atScale(intersect(clip, r), cv.k), c);
}

// The bottom and right edges are painted last and so own the two shared corners: in a 4 x 4 ring
// at (0, 0), pixels (3, 0) and (0, 3) are `br`. Swapping the order would change the look of each
// bevel.
void ring(Canvas cv, Rect clip, Rect r, Rgb tl, Rgb br) {
    if (r.w <= 0 || r.h <= 0) return;
    fillRect(cv, clip, {r.x, r.y, r.w, 1}, tl);
    fillRect(cv, clip, {r.x, r.y, 1, r.h}, tl);
    fillRect(cv, clip, {r.x, r.y + r.h - 1, r.w, 1}, br);
    fillRect(cv, clip, {r.x + r.w - 1, r.y, 1, r.h}, br);
}

void frameRect(Canvas cv, Rect clip, Rect r, Rgb c) {
    ring(cv, clip, r, c, c);
}

void drawSunkenBorder(Canvas cv, Rect clip, Rect outer) {
    ring(cv, clip, outer, kShadow, render::kWhite);
    ring(cv, clip, inset(outer, 1), render::kBlack, kButtonFace);
}

void drawSunkenBorder(Canvas cv, Rect outer) {
    drawSunkenBorder(cv, {0, 0, cv.px.width(), cv.px.height()}, outer);
}

// The fill covers the whole rectangle, so both rings have to follow it.
void drawRaised(Canvas cv, Rect clip, Rect r, Rgb face) {
    fillRect(cv, clip, r, face);
    ring(cv, clip, r, render::kWhite, render::kBlack);
    ring(cv, clip, inset(r, 1), face, kShadow);
}

void drawPushed(Canvas cv, Rect clip, Rect r, Rgb face) {
    fillRect(cv, clip, r, face);
    frameRect(cv, clip, r, render::kBlack);
    frameRect(cv, clip, inset(r, 1), kShadow);
}

// Only the clip and the position are scaled here. The image must already be rendered at cv.k, as
// lineImage does when given that scale.
void drawText(Canvas cv, Rect clip, const Coverage& img, int x, int y, Rgb colour) {
    blendCoverage(cv.px, render::atScale(clip, cv.k), img, x * cv.k, y * cv.k, colour);
}

// Draws the same image up to three times through clips that share no column, so an antialiased
// pixel is blended once, in one colour. With the clip at 10 to 110, x = 10 and a selection of 20
// to 50, the columns are 10 to 30, 30 to 60 and 60 to 110.
void drawSelectedText(Canvas cv, Rect clip, const Coverage& img, int x, int y, int lineHeight,
                      Rgb fore, int selX0, int selX1) {
    if (selX1 <= selX0) {
        drawText(cv, clip, img, x, y, fore);
        return;
    }
    const Rect sel{x + selX0, y, selX1 - selX0, lineHeight};
    // The background goes first, as the text is blended over what is already there.
    fillRect(cv, clip, sel, kHighlight);
    const int top = clip.y, bottom = clip.y + clip.h;
    // The width would be negative when the selection starts left of the clip, as in a scrolled
    // entry.
    const Rect before{clip.x, top, std::max(0, sel.x - clip.x), clip.h};
    const Rect after{sel.x + sel.w, top, std::max(0, clip.x + clip.w - sel.x - sel.w),
                     bottom - top};
    drawText(cv, intersect(clip, before), img, x, y, fore);
    drawText(cv, intersect(clip, sel), img, x, y, kHighlightText);
    drawText(cv, intersect(clip, after), img, x, y, fore);
}

void drawFocusRect(Canvas cv, Rect clip, Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    // The bitmap is measured in frame pixels, so its size is divided by k to compare with field
    // positions.
    const Rect cl = intersect(clip, {0, 0, cv.px.width() / cv.k, cv.px.height() / cv.k});
    auto dot = [&](int x, int y) {
        // The pattern hangs on the absolute position, not on the rectangle's corner: (10, 4) is
        // painted and (11, 4) is not. A corner visited by both loops thus gets the same answer
        // twice, and a partial redraw matches the dots already there.
        if (render::contains(cl, x, y) && ((x + y) & 1) == 0)
            cv.px.fillRect({x * cv.k, y * cv.k, cv.k, cv.k}, render::kBlack);
    };
    for (int x = r.x; x < r.x + r.w; ++x) {
        dot(x, r.y);
        dot(x, r.y + r.h - 1);
    }
    for (int y = r.y; y < r.y + r.h; ++y) {
        dot(r.x, y);
        dot(r.x + r.w - 1, y);
    }
}

// Only the size is taken from c.rect. Its position is relative to a panel, so the caller passes
// the resolved corner.
void drawControl(Canvas cv, Rect clip, int x, int y, const Control& c, Fonts& fonts, bool focused) {
    if (!c.visible || c.kind == Kind::hotspot) return;
    const Rect box{x, y, c.rect.w, c.rect.h};
    const Rect cl =
        intersect(intersect(clip, box), {0, 0, cv.px.width() / cv.k, cv.px.height() / cv.k});
    // Leaves before any text is laid out for a control that is wholly out of view.
    if (cl.w <= 0 || cl.h <= 0) return;
    switch (c.kind) {
    case Kind::label:
        drawLabel(cv, cl, box, c, fonts);
        break;
    case Kind::button:
        drawButton(cv, cl, box, c, fonts, focused);
        break;
    case Kind::entry:
        drawEntry(cv, cl, box, c, fonts, focused);
        break;
    case Kind::textview:
        drawTextview(cv, cl, box, c, fonts, focused);
        break;
    // Already returned above; listed so that the switch names each Kind.
    case Kind::hotspot:
        break;
    }
}

} // namespace ui
