#pragma once
// The fixed layout of the window: panels, controls, sprite boxes and their stacking order.

#include <array>
#include <string_view>

#include "render/bitmap.h"
#include "ui/control.h"

namespace app {

// Panels, by their index in World::panels. The rules screen lies on the window, over the field.
enum class Panel {
    picbestviewed,
    picholdbankrupt,
    picholdnewlocat,
    picholdcoverage,
    picholdstrtquit,
    picholdstats,
    picholdclock,
    picrules,
    count
};
inline constexpr int kPanels = static_cast<int>(Panel::count);

struct PanelRow {
    Panel id;
    const char* name;
    render::Rect rect;
    bool border;
    bool visible;
    render::Rect source; // the backdrop patch painted as its background
};
extern const std::array<PanelRow, kPanels> kPanelRows;

// Every control that is not a box, by its index in World::controls.
enum class C {
    cmdbestviewed,
    lblbestviewed,
    cmdbankruptok,
    lblbankrupt,
    lblsorry,
    cmdlocationok,
    lbllocationwhy,
    lblcongratulations,
    lblcongratlocat,
    cmdcoverageok,
    txtcoverage,
    lblavailcoverage,
    lblavailfunds,
    lblentercoverage,
    cmdnewday,
    cmdnewbus,
    cmdquitday,
    lblholdstrtquit,
    lblstats,
    lblbeginbal,
    lblcoverage,
    lblparking,
    lbluninscollis,
    lbltickets,
    lblbusfare,
    lblcomplaints,
    lblendbal,
    lblltitllocations,
    lbllocations,
    lbldays,
    lblbusday,
    lblduration,
    cmdexitrules,
    txtmain,
    imgdirect0, // the left-right arrow, imgdirect(0)
    imgdirect1, // the up arrow, imgdirect(1)
    imgrules,
    imgquitgame,
    count
};
inline constexpr int kControls = static_cast<int>(C::count);

struct ControlRow {
    C id;
    const char* name;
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

// Car boxes at start-up, and their bays and the customers' places on a business day.
struct Place {
    int left, top;
};
extern const std::array<Place, 12> kCarStart;
extern const std::array<Place, 12> kCarBays;
extern const std::array<int, 12> kCustomerLefts;
inline constexpr int kCustomerTop = 153;

// What a stacking entry refers to.
enum class Layer { panel, car, customer, bus, police };
struct StackEntry {
    Layer layer;
    int index;
};
// Boxes that hide one another, topmost first; the play field with its hot spots lies below.
extern const std::array<StackEntry, 33> kStacking;

// The statistics panel's row titles, one caption whose blank runs push each title to its row.
extern const std::string_view kStatsTitles;
// The display notice shown at start-up.
extern const std::string_view kNoticeText;

} // namespace app
