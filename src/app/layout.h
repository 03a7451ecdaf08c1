#pragma once
// The fixed layout of the window: panels, controls, and sprite boxes (app/stacking.h holds their
// stacking order).

#include <array>
#include <string_view>

#include "model/fixed.h"
#include "model/ids.h"
#include "model/state.h"
#include "render/bitmap.h"
#include "render/sprites.h"
#include "ui/control.h"

namespace model {

struct PanelRow {
    Panel id;
    const char* name; // the name scripts know it by
    render::Rect rect;
    bool border;
    bool visible;
    render::Rect source; // the backdrop patch painted as its background
};
extern const std::array<PanelRow, kPanels> kPanelRows;

struct ControlRow {
    ControlId id;
    const char* name; // the name scripts know it by
    ui::Kind kind;
    int panel; // index into kPanelRows, -1 for the play field
    render::Rect rect;
    const char* text;
    ui::Font font;
    render::Rgb fore;
    render::Rgb back;
    ui::Align align;
    bool border;
    int maxLength;
    bool enabled;
};
extern const std::array<ControlRow, kControls> kControlRows;
// Whether a control shows when the window opens: all do but the ways back.
bool shownAtStart(ControlId id);

static_assert(kSideWidth == render::kSideWidth && kUpWidth == render::kUpWidth &&
                  kCarHeight == render::kCarHeight && kCustomerWidth == render::kCustomerWidth &&
                  kCustomerHeight == render::kCustomerHeight && kFieldW == render::kFieldW &&
                  kFieldH == render::kFieldH,
              "the rules and the pictures agree on the figures' sizes");
inline constexpr render::Rect kPolicemanBox{313, 91, render::kPolicemanWidth,
                                            render::kPolicemanHeight};
// The bus box as laid out; each day's bus starts at kBusStartLeft and crosses the field.
inline constexpr render::Rect kBusBox{-129, 278, render::kBusWidth, render::kBusHeight};

} // namespace model
