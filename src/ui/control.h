#pragma once
// The controls of the layout that are not sprite boxes: labels, buttons, the text entry,
// the rules text view and the hot spots. Each is plain data; ui functions draw and drive them.

#include <cstdint>
#include <memory>
#include <string>

#include "render/bitmap.h"

namespace ui {

enum class Kind { label, button, entry, textview, hotspot };
enum class Align { left, centre, right };

// A font as the layout names it; sizes in points become pixels at 96 per inch.
struct Font {
    const char* family = ""; // "Arial", "Times New Roman", or "" for the default font
    double points = 0;       // 0 with the default family: the default size
    bool bold = false;
    bool italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

inline constexpr render::Rgb kTeal{0, 192, 192};
inline constexpr render::Rgb kLightOrange{255, 192, 128};
inline constexpr render::Rgb kRed{255, 0, 0};
inline constexpr render::Rgb kBlue{0, 0, 255};
inline constexpr render::Rgb kLightYellow{255, 255, 192};
inline constexpr render::Rgb kDarkRed{128, 0, 0};
inline constexpr render::Rgb kGrey{128, 128, 128};
inline constexpr render::Rgb kButtonFace{212, 208, 200};

struct TextCache; // laid-out and rendered text, owned by the ui code

// What a mouse press on a text view started, until its release.
enum class Drag { none, select, thumb, lineUp, lineDown, pageUp, pageDown };

struct Control {
    std::string name; // the layout's name, e.g. "cmdnewday"
    Kind kind = Kind::label;
    int panel = -1;    // index of the panel it lies in; -1: the play field itself
    render::Rect rect; // relative to the panel's drawable area (or the play field)
    std::string text;  // caption or content
    Font font;
    render::Rgb fore = render::kBlack;
    render::Rgb back = kButtonFace; // button face, entry and text view background
    Align align = Align::left;
    bool border = false; // single-line border of the statistics values
    // A word wider than the control: cut at its edge with the rest on the next line, or kept
    // whole on its line and clipped.
    bool cutLongWords = false;
    int maxLength = 0; // entry: 0 for no limit
    bool visible = true;
    bool enabled = true;

    // Entry and text view editing state.
    int caret = 0;          // byte offset into text
    int anchor = 0;         // selection is [min(anchor, caret), max(...))
    int scrollY = 0;        // text view: first pixel row shown
    bool pressed = false;   // button drawn pushed in while the mouse holds it
    Drag drag = Drag::none; // text view: the part the mouse holds
    int dragY = 0;          // text view: grab point within the thumb, or the pointer for pages

    // What drawing made of the text, kept for the next frame: a cache rather than state, so
    // drawing a control it does not otherwise change may fill it.
    mutable std::shared_ptr<TextCache> cache; // rebuilt when text, font or size change
};

} // namespace ui
