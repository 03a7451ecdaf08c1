#pragma once
// The OK-only message box, drawn inside the frame over everything else. Its texts wait in a
// queue and show one after another; the caller routes the OK click, Enter, Space and Escape.

#include <string>

#include "render/bitmap.h"
#include "ui/draw.h"
#include "ui/fonts.h"

namespace ui {

// The whole box (frame and title bar included), sized to its text and centred on the field.
render::Rect messageBoxRect(const std::string& text, Fonts& fonts);
// Its OK button, in field pixels.
render::Rect messageOkRect(const std::string& text, Fonts& fonts);
// A classic dialog titled "Tovrin" with the lines of `text` and one OK button, drawn pushed in
// while `okPressed`, clipped to `clip`. The rendered lines are kept in the caller's Fonts, so a
// box that stays up is not rendered again every frame.
void drawMessageBox(Canvas cv, render::Rect clip, const std::string& text, Fonts& fonts,
                    bool okPressed);
inline void drawMessageBox(Canvas cv, const std::string& text, Fonts& fonts, bool okPressed) {
    drawMessageBox(cv, render::kFieldRect, text, fonts, okPressed);
}

} // namespace ui
