#pragma once
// Drawing of the controls into the frame, in the classic Windows look the layout was made for.
// Every position and size is in play-field pixels; the frame may be drawn k times as large,
// where each play-field pixel is a block of k x k and text is rendered at k times its size.

#include "render/bitmap.h"
#include "ui/control.h"
#include "ui/fonts.h"

namespace ui {

inline constexpr render::Rgb kShadow{128, 128, 128};
inline constexpr render::Rgb kHighlight{10, 36, 106}; // selected text background
inline constexpr render::Rgb kHighlightText = render::kWhite;

// A picture of the play field (or of a part whose top-left corner is field pixel (0, 0)) at
// scale k.
struct Canvas {
    Canvas(render::Bitmap& bitmap, int scale = 1) : px(bitmap), k(scale) {}
    render::Bitmap& px;
    int k;
};

// Draws control `c` with its top-left corner at (x, y) of the frame, clipped to `clip`. A hidden
// control or a hot spot draws nothing. `focused` shows the caret of an entry or text view and
// the focus rectangle of a button.
void drawControl(Canvas cv, render::Rect clip, int x, int y, const Control& c, Fonts& fonts,
                 bool focused);

// The 2-pixel sunken border of bordered panels, entries and framed car boxes, drawn on the
// outermost two rings of `outer`.
void drawSunkenBorder(Canvas cv, render::Rect outer);
void drawSunkenBorder(Canvas cv, render::Rect clip, render::Rect outer);

// Pieces the widgets share.
// `r` in one colour, clipped.
void fillRect(Canvas cv, render::Rect clip, render::Rect r, render::Rgb c);
// Top and left edges in `tl`, bottom and right edges in `br`, one pixel wide.
void ring(Canvas cv, render::Rect clip, render::Rect r, render::Rgb tl, render::Rgb br);
void frameRect(Canvas cv, render::Rect clip, render::Rect r, render::Rgb c);
// A raised 3-D button face: white and face colour on the top-left, grey and black on the
// bottom-right, filled with `face`.
void drawRaised(Canvas cv, render::Rect clip, render::Rect r, render::Rgb face);
// The pushed-in push button: a black and a grey ring around the face.
void drawPushed(Canvas cv, render::Rect clip, render::Rect r, render::Rgb face);
// A rendered line (at the canvas's scale) whose line box starts at (x, y), in `colour`.
void drawText(Canvas cv, render::Rect clip, const Coverage& img, int x, int y, render::Rgb colour);
// One rendered line of text whose line box starts at (x, y), in `fore`; the columns from x + selX0
// to x + selX1 are drawn in the highlight colours.
void drawSelectedText(Canvas cv, render::Rect clip, const Coverage& img, int x, int y,
                      int lineHeight, render::Rgb fore, int selX0, int selX1);
// The dotted focus rectangle, every other pixel.
void drawFocusRect(Canvas cv, render::Rect clip, render::Rect r);

} // namespace ui
