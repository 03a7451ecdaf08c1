#pragma once
// The single-line text entry: typing with a length limit, caret and selection editing, and
// Enter reported to the caller, who presses the panel's OK button.

#include <string>

#include "render/bitmap.h"
#include "ui/control.h"
#include "ui/draw.h"
#include "ui/fonts.h"

namespace ui {

// The keys the game uses, as the platform layer translates them (selectAll, copy and paste are
// the Ctrl+A, Ctrl+C and Ctrl+V shortcuts). The entry uses the editing keys; the rest it leaves.
enum class Key {
    enter,
    escape,
    space,
    backspace,
    del,
    left,
    right,
    home,
    end,
    selectAll,
    copy,
    paste,
    up,
    down,
    pageUp,
    pageDown,
    tab,        // the next car or button; with Shift, the one before
    pause,      // P or the Pause key
    mute,       // M
    volumeDown, // [
    volumeUp,   // ]
    history,    // H
    rules,      // F1
};

// Applies an editing key; true when it was Enter. Copy and paste are left to the caller, who
// reads entrySelection() or calls entryType() with the clipboard text.
bool entryKey(Control& c, Key k, bool shift);
// Inserts typed or pasted text at the caret in place of the selection. Only the first line is
// taken, control characters are dropped, and characters beyond `maxLength` are refused.
void entryType(Control& c, const std::string& text);
// Typing into an entry that takes an amount: only digits, a sign and a decimal point go in, so
// the letters and brackets that are the game's keys never land in it.
void entryTypeAmount(Control& c, const std::string& text);
// Replaces the whole text, as selecting all and typing would; the length limit applies.
void entrySetText(Control& c, const std::string& text);
std::string entrySelection(const Control& c);

// Mouse, in pixels from the entry's left edge: a press places the caret, a move while the
// button is held extends the selection, the release ends that.
void entryMouseDown(Control& c, int localX, Fonts& fonts);
void entryMouseMove(Control& c, int localX, Fonts& fonts);
void entryMouseUp(Control& c);

// Where the text starts, in pixels from the entry's left edge: aligned inside the field, or
// shifted left so that the caret stays in view when the text is wider than the field.
int entryTextX(const Control& c, Fonts& fonts);

void drawEntry(Canvas cv, render::Rect clip, render::Rect box, const Control& c, Fonts& fonts,
               bool focused);

} // namespace ui
