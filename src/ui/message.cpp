/*
 * Lays out and draws a message box with one OK button. The box, the button's rectangle and the
 * drawing all come from the same layout function, computed afresh from the text on each call, so
 * the area to click matches the button on screen. Layout is done in play-field pixels; only the
 * title gradient is computed in frame pixels.
 */
#include "ui/message.h"

#include <algorithm>
#include <vector>

#include "ui/draw.h"
#include "ui/text.h"

namespace ui {

using render::Rect;
using render::Rgb;

namespace {

constexpr int kFrame = 3;    // raised edge and one face-coloured ring
constexpr int kCaption = 18; // title bar height
constexpr int kCaptionGap = 1;
constexpr int kPadX = 12, kPadTop = 12, kGap = 14, kPadBottom = 11;
constexpr int kButtonW = 75, kButtonH = 23;
constexpr int kMinClientW = 120;
constexpr int kMaxTextW = 440; // longer lines wrap, as a message box does on a small screen
constexpr Rgb kCaptionLeft{10, 36, 106};
constexpr Rgb kCaptionRight{166, 202, 240};
constexpr Rgb kDarkShadow{64, 64, 64};
constexpr const char* kTitle = "Tovrin";

FontKey textFont() {
    return fontKey(Font{});
}
FontKey titleFont() {
    Font f;
    f.bold = true;
    return fontKey(f);
}

// Everything here is in play-field pixels; textX and textY are the top-left corner of the first
// line, and the others follow at steps of lineHeight.
struct Layout {
    Rect box, ok;
    int textX = 0, textY = 0, lineHeight = 0;
    std::vector<TextLine> lines;
};

Layout layout(const std::string& text, Fonts& fonts) {
    Layout l;
    const FontKey f = textFont();
    // Wrapping may leave a last line that begins at the end of the text, and that one is removed.
    // The size check keeps a lone line, so an empty text still has its row.
    l.lines = wrapText(text, kMaxTextW, fonts, f);
    // A closing line break does not add an empty line to the box.
    if (l.lines.size() > 1 && l.lines.back().begin == static_cast<int>(text.size()))
        l.lines.pop_back();
    l.lineHeight = fonts.lineHeight(f);
    int textW = 0;
    for (const TextLine& line : l.lines)
        textW = std::max(textW, line.width);
    const int textH = static_cast<int>(l.lines.size()) * l.lineHeight;
    const int titleW = fonts.advance(titleFont(), kTitle) + 2 * kPadX;
    // The widest of text, button, title and minimum decides. Text 200 pixels wide asks for 224,
    // and the box is then 230 with its frame, if the title needs no more.
    const int clientW = std::max({textW + 2 * kPadX, kButtonW + 2 * kPadX, titleW, kMinClientW});
    const int clientH = kPadTop + textH + kGap + kButtonH + kPadBottom;
    const int w = clientW + 2 * kFrame;
    const int h = clientH + 2 * kFrame + kCaption + kCaptionGap;
    l.box = {(render::kFieldW - w) / 2, (render::kFieldH - h) / 2, w, h};
    const int clientX = l.box.x + kFrame, clientY = l.box.y + kFrame + kCaption + kCaptionGap;
    l.textX = clientX + kPadX;
    l.textY = clientY + kPadTop;
    // Centred across the client area and placed up from its bottom edge, which leaves kGap between
    // the last line and the button.
    l.ok = {clientX + (clientW - kButtonW) / 2, clientY + clientH - kPadBottom - kButtonH, kButtonW,
            kButtonH};
    return l;
}

// Step i of n from a to b: from 10 to 166, step 50 of 100 gives 88. The difference is taken as int
// because b may be the smaller, and n is at least 1 so that a single column doesn't divide by
// zero.
uint8_t mix(uint8_t a, uint8_t b, int i, int n) {
    return static_cast<uint8_t>(a + (static_cast<int>(b) - a) * i / std::max(1, n));
}

} // namespace

Rect messageBoxRect(const std::string& text, Fonts& fonts) {
    return layout(text, fonts).box;
}

Rect messageOkRect(const std::string& text, Fonts& fonts) {
    return layout(text, fonts).ok;
}

void drawMessageBox(Canvas cv, Rect clip, const std::string& text, Fonts& fonts, bool okPressed) {
    const Layout l = layout(text, fonts);
    const Rect all = intersect(clip, render::kFieldRect);
    const Rect b = l.box;
    // The fill comes first, since the two rings are drawn over its edge. The third pixel of kFrame
    // simply stays face-coloured.
    fillRect(cv, all, b, kButtonFace);
    ring(cv, all, b, kButtonFace, kDarkShadow);
    ring(cv, all, {b.x + 1, b.y + 1, b.w - 2, b.h - 2}, render::kWhite, kShadow);

    // Title bar: the active caption's gradient, dark blue fading to light blue, as fine as the
    // scale draws it.
    const int k = cv.k;
    const Rect cap{b.x + kFrame, b.y + kFrame, b.w - 2 * kFrame, kCaption};
    // One column per frame pixel, so at scale 2 the gradient has twice as many steps. Dividing by
    // the width less one makes the last column exactly kCaptionRight.
    const Rect capK = render::atScale(cap, k), capClip = render::atScale(intersect(all, cap), k);
    for (int i = 0; i < capK.w; ++i)
        cv.px.fillRect(intersect(capClip, {capK.x + i, capK.y, 1, capK.h}),
                       Rgb{mix(kCaptionLeft.r, kCaptionRight.r, i, capK.w - 1),
                           mix(kCaptionLeft.g, kCaptionRight.g, i, capK.w - 1),
                           mix(kCaptionLeft.b, kCaptionRight.b, i, capK.w - 1)});
    const FontKey tf = titleFont();
    drawText(cv, intersect(all, cap), fonts.renderCached(tf, kTitle, k), cap.x + 3,
             cap.y + (cap.h - fonts.lineHeight(tf)) / 2, render::kWhite);

    const FontKey f = textFont();
    const Rect client{b.x + kFrame, cap.y + kCaption + kCaptionGap, b.w - 2 * kFrame,
                      b.h - 2 * kFrame - kCaption - kCaptionGap};
    for (size_t i = 0; i < l.lines.size(); ++i) {
        const TextLine& line = l.lines[i];
        // An empty line draws nothing but keeps its height, as the position below comes from the
        // index.
        if (line.end <= line.begin) continue;
        const std::string_view s = std::string_view(text).substr(line.begin, line.end - line.begin);
        drawText(cv, intersect(all, client), fonts.renderCached(f, s, k), l.textX,
                 l.textY + static_cast<int>(i) * l.lineHeight, render::kBlack);
    }

    // The OK button is the default one: a black ring around its bevel and the focus dots.
    const Rect ok = l.ok;
    frameRect(cv, all, ok, render::kBlack);
    const Rect face{ok.x + 1, ok.y + 1, ok.w - 2, ok.h - 2};
    if (okPressed)
        drawPushed(cv, all, face, kButtonFace);
    else
        drawRaised(cv, all, face, kButtonFace);
    // The reference lasts only while the entry stays in the cache, so it is used before anything
    // else is rendered. The text is centred by its 1x width at every scale.
    const Coverage& cap2 = fonts.renderCached(f, "OK", k);
    const int shift = okPressed ? 1 : 0;
    drawText(cv, intersect(all, face), cap2, ok.x + (ok.w - fonts.advance(f, "OK")) / 2 + shift,
             ok.y + (ok.h - fonts.lineHeight(f)) / 2 + shift, render::kBlack);
    // Drawn last, because the button face is filled and would cover the dots.
    drawFocusRect(cv, all, {ok.x + 4, ok.y + 4, ok.w - 8, ok.h - 8});
}

} // namespace ui
