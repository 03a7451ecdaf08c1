#pragma once
// The read-only multi-line text view of the rules screen: word-wrapped text, a vertical scroll
// bar (arrows, trough, thumb), mouse wheel, keys and a mouse selection the caller can copy.
// It never edits its text and never scrolls sideways; scrolling goes by whole lines and stops
// when the last line is at the bottom.

#include <string>

#include "render/bitmap.h"
#include "ui/control.h"
#include "ui/draw.h"
#include "ui/entry.h"
#include "ui/fonts.h"

namespace ui {

// Where the parts of a text view lie, in pixels from its top-left corner, for its current text
// and scroll position.
struct TextviewGeometry {
    render::Rect text; // the area the lines are drawn in
    int textLeft = 0;  // where each line starts
    int textTop = 0;   // top of the first line shown
    render::Rect bar;  // the whole scroll bar
    render::Rect up, down, trough;
    render::Rect thumb; // zero width when there is nothing to scroll
    int lineHeight = 1;
    int lineCount = 1;
    int visibleLines = 1; // lines that fit whole
    int topLine = 0;      // first line shown
    int maxTop = 0;       // last possible first line
};

// Lays the text out (into the control's cache); a `scrollY` off the lines, or past the last
// possible first line, counts as the nearest line that is.
TextviewGeometry textviewGeometry(const Control& c, Fonts& fonts);
// Snaps `scrollY` onto that line, for after the text or the size changed.
void textviewClamp(Control& c, Fonts& fonts);

// Scrolls by wheel notches as the platform reports them: positive (turned away from the user)
// moves towards the top, three lines a notch.
void textviewWheel(Control& c, int notches, Fonts& fonts);

// Mouse, in pixels from the view's top-left corner. A press on an arrow scrolls a line, on the
// trough a page towards the pointer, on the thumb starts dragging it, on the text starts a
// selection; moves with the button held drag the thumb or extend the selection; the release
// ends either.
void textviewMouseDown(Control& c, int lx, int ly, Fonts& fonts);
void textviewMouseMove(Control& c, int lx, int ly, Fonts& fonts);
void textviewMouseUp(Control& c);
// Repeats the held arrow or page click, for the caller's auto-repeat while the button stays
// down; a page click stops once the thumb has reached the pointer.
void textviewRepeat(Control& c, Fonts& fonts);

// Up and down scroll a line, page up and down a page, home and end go to the top and the
// bottom, select-all selects the whole text. True when the key was one of those.
bool textviewKey(Control& c, Key k, bool shift, Fonts& fonts);

// The selected text, line breaks included, for the caller to put on the clipboard.
std::string textviewSelection(const Control& c);

void drawTextview(Canvas cv, render::Rect clip, render::Rect box, const Control& c, Fonts& fonts,
                  bool focused);

} // namespace ui
