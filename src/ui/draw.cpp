#include "ui/draw.h"

#include <algorithm>

#include "ui/entry.h"
#include "ui/text.h"
#include "ui/textview.h"

namespace ui {

using render::Rect;
using render::Rgb;

namespace {

void fill(render::Bitmap& frame, Rect clip, Rect r, Rgb c) {
    frame.fillRect(intersect(clip, r), c);
}

Rect inset(Rect r, int d) {
    return {r.x + d, r.y + d, r.w - 2 * d, r.h - 2 * d};
}

// Greyed-out text: a white copy one pixel down and right under a grey one.
void blendText(render::Bitmap& frame, Rect clip, const Coverage& img, int x, int y, Rgb colour,
               bool enabled) {
    if (enabled) {
        blendCoverage(frame, clip, img, x, y, colour);
    } else {
        blendCoverage(frame, clip, img, x + 1, y + 1, render::kWhite);
        blendCoverage(frame, clip, img, x, y, kShadow);
    }
}

void drawLabel(render::Bitmap& frame, Rect clip, Rect box, const Control& c, Fonts& g) {
    // A bordered value keeps a small margin inside its line so digits never touch it.
    const int pad = c.border ? 3 : 0;
    const Rect area{box.x + pad, box.y + (c.border ? 1 : 0), box.w - 2 * pad,
                    box.h - (c.border ? 2 : 0)};
    const Rect textClip = intersect(clip, c.border ? inset(box, 1) : box);
    const TextCache& tc = textLayout(c, std::max(1, area.w), g);
    for (size_t i = 0; i < tc.lines.size(); ++i) {
        const int ly = area.y + static_cast<int>(i) * tc.lineHeight;
        if (ly >= textClip.y + textClip.h) break;
        const int lx = area.x + alignedX(c.align, area.w, tc.lines[i].width);
        blendText(frame, textClip, tc.images[i], lx, ly, c.fore, c.enabled);
    }
    if (c.border) frameRect(frame, clip, box, render::kBlack);
}

void drawButton(render::Bitmap& frame, Rect clip, Rect box, const Control& c, Fonts& g,
                bool focused) {
    if (c.pressed)
        drawPushed(frame, clip, box, c.back);
    else
        drawRaised(frame, clip, box, c.back);
    // The caption wraps inside the bevel and stays centred both ways as one block.
    const Rect inner = inset(box, 2);
    const TextCache& tc = textLayout(c, std::max(1, inner.w), g);
    const int shift = c.pressed ? 1 : 0;
    const int blockH = static_cast<int>(tc.lines.size()) * tc.lineHeight;
    const int top = box.y + (box.h - blockH) / 2 + shift;
    const Rect textClip = intersect(clip, inner);
    for (size_t i = 0; i < tc.lines.size(); ++i) {
        const int lx = box.x + alignedX(Align::centre, box.w, tc.lines[i].width) + shift;
        blendText(frame, textClip, tc.images[i], lx, top + static_cast<int>(i) * tc.lineHeight,
                  c.fore, c.enabled);
    }
    if (focused && c.enabled) drawFocusRect(frame, clip, inset(box, 4));
}

} // namespace

void ring(render::Bitmap& frame, Rect clip, Rect r, Rgb tl, Rgb br) {
    if (r.w <= 0 || r.h <= 0) return;
    fill(frame, clip, {r.x, r.y, r.w, 1}, tl);
    fill(frame, clip, {r.x, r.y, 1, r.h}, tl);
    fill(frame, clip, {r.x, r.y + r.h - 1, r.w, 1}, br);
    fill(frame, clip, {r.x + r.w - 1, r.y, 1, r.h}, br);
}

void frameRect(render::Bitmap& frame, Rect clip, Rect r, Rgb c) {
    ring(frame, clip, r, c, c);
}

void drawSunkenBorder(render::Bitmap& frame, Rect clip, Rect outer) {
    ring(frame, clip, outer, kShadow, render::kWhite);
    ring(frame, clip, inset(outer, 1), render::kBlack, kButtonFace);
}

void drawSunkenBorder(render::Bitmap& frame, Rect outer) {
    drawSunkenBorder(frame, {0, 0, frame.width(), frame.height()}, outer);
}

void drawRaised(render::Bitmap& frame, Rect clip, Rect r, Rgb face) {
    fill(frame, clip, r, face);
    ring(frame, clip, r, render::kWhite, render::kBlack);
    ring(frame, clip, inset(r, 1), face, kShadow);
}

void drawPushed(render::Bitmap& frame, Rect clip, Rect r, Rgb face) {
    fill(frame, clip, r, face);
    frameRect(frame, clip, r, render::kBlack);
    frameRect(frame, clip, inset(r, 1), kShadow);
}

void drawSelectedText(render::Bitmap& frame, Rect clip, const Coverage& img, int x, int y,
                      int lineHeight, Rgb fore, int selX0, int selX1) {
    if (selX1 <= selX0) {
        blendCoverage(frame, clip, img, x, y, fore);
        return;
    }
    const Rect sel{x + selX0, y, selX1 - selX0, lineHeight};
    fill(frame, clip, sel, kHighlight);
    const int big = 1 << 28;
    blendCoverage(frame, intersect(clip, {-big, -big, sel.x + big, 2 * big}), img, x, y, fore);
    blendCoverage(frame, intersect(clip, sel), img, x, y, kHighlightText);
    blendCoverage(frame, intersect(clip, {sel.x + sel.w, -big, 2 * big, 2 * big}), img, x, y, fore);
}

void drawFocusRect(render::Bitmap& frame, Rect clip, Rect r) {
    if (r.w <= 0 || r.h <= 0) return;
    const Rect cl = intersect(clip, {0, 0, frame.width(), frame.height()});
    auto dot = [&](int x, int y) {
        if (x >= cl.x && y >= cl.y && x < cl.x + cl.w && y < cl.y + cl.h && ((x + y) & 1) == 0)
            frame.set(x, y, render::kBlack);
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

void drawControl(render::Bitmap& frame, Rect clip, int x, int y, const Control& c, Fonts& g,
                 bool focused) {
    if (!c.visible || c.kind == Kind::hotspot) return;
    const Rect box{x, y, c.rect.w, c.rect.h};
    const Rect cl = intersect(intersect(clip, box), {0, 0, frame.width(), frame.height()});
    if (cl.w <= 0 || cl.h <= 0) return;
    switch (c.kind) {
    case Kind::label:
        drawLabel(frame, cl, box, c, g);
        break;
    case Kind::button:
        drawButton(frame, cl, box, c, g, focused);
        break;
    case Kind::entry:
        drawEntry(frame, cl, box, c, g, focused);
        break;
    case Kind::textview:
        drawTextview(frame, cl, box, c, g, focused);
        break;
    case Kind::hotspot:
        break;
    }
}

} // namespace ui
