/*
 * Builds the starting layout from constant tables and gives handlers short calls for changing it.
 * The constructor places the boxes, copies the panel and control rows into arrays indexed by id,
 * then sets the timer intervals. The free functions afterwards work on that same World, either
 * changing its members or passing the call to its timers and services.
 */
#include "app/world.h"

namespace app {

namespace {

// Milliseconds by TimerId value, so the order must follow the enumerators.
constexpr int kTimerStart[timers::kTimers] = {5, 1, 1, 1, 1000, 250, 500};

} // namespace

// Both arguments are kept as references, so the sprites and services must outlive the World.
World::World(const render::Sprites& sp, platform::Services& svc) : sprites(sp), services(svc) {
    using render::makeBox;
    field.picmain = makeBox(0, 0, render::kFieldW, render::kFieldH, render::kWhite);
    render::setBase(field.picmain, sp.backdrop);
    field.picbkground = makeBox(616, 148, 0, 0, render::kWhite);
    field.picbkground.visible = false;
    field.picbkground.width = render::kFieldW;
    field.picbkground.height = render::kFieldH;
    field.picbkground.base = sp.backdrop;
    for (int i = 0; i < render::kCars; ++i) {
        field.piccar[i] = makeBox(kCarStart[i].left, kCarStart[i].top, 117, 40, ui::kGrey);
        field.piccar[i].enabled = false;
        field.piccar[i].tag = "right";
    }
    for (int i = 0; i < render::kCustomers; ++i) {
        field.piccust[i] = makeBox(0, 0, 48, 123, render::kWhite);
        field.piccust[i].enabled = false;
    }
    // Hidden and almost wholly off the left edge: -129 + 142 leaves 13 columns inside the field.
    field.picbus = makeBox(-129, 278, 142, 67, render::kWhite);
    field.picbus.visible = false;
    field.picpolice = makeBox(313, 91, 22, 57, render::kWhite);
    field.picpolice.visible = false;

    // The row's id picks the slot, so the table's order does not matter here.
    for (const PanelRow& row : kPanelRows) {
        render::Box& b = panels[static_cast<int>(row.id)];
        b = makeBox(row.rect.x, row.rect.y, row.rect.w, row.rect.h,
                    row.id == Panel::picrules ? ui::kTeal : ui::kButtonFace);
        b.framed = row.border;
        b.visible = row.visible;
        b.persistent = false;
    }

    for (const ControlRow& row : kControlRows) {
        ui::Control& c = controls[static_cast<int>(row.id)];
        c.name = row.name;
        c.kind = row.kind;
        c.panel = row.panel;
        c.rect = row.rect;
        c.text = row.text;
        c.font = row.font;
        c.fore = row.fore;
        c.back = row.back;
        c.align = row.align;
        c.border = row.border;
        c.maxLength = row.maxLength;
        c.enabled = row.enabled;
    }
    // These two follow the loop because it overwrites the text of each control that has a row.
    ctl(C::lblstats).text = kStatsTitles;
    ctl(C::lblbestviewed).text = kNoticeText;

    for (int k = 0; k < timers::kTimers; ++k)
        timers.setInterval(static_cast<TimerId>(k), kTimerStart[k]);
}

// The pointer test puts a break before each line but the first even when the text so far is empty:
// {"", "A"} gives "\r\nA". An empty list still queues one empty message.
void showMessage(World& w, std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty() || &line != lines.begin()) text += "\r\n";
        text += line;
    }
    w.messages.push_back(text);
    w.messageLog.push_back(text);
}

// With a message waiting, only the request is recorded and ended stays as it was. A closing
// message must therefore be queued before this call, or the program is marked ended at once.
void requestQuit(World& w) {
    w.quitRequested = true;
    if (w.messages.empty()) w.ended = true;
}

void setText(World& w, C id, std::string text) {
    w.ctl(id).text = std::move(text);
}

void showPanel(World& w, Panel p, bool visible) {
    w.panel(p).visible = visible;
}

void setTimer(World& w, TimerId t, bool on) {
    w.timers.setEnabled(t, on);
}

void setInterval(World& w, TimerId t, int ms) {
    w.timers.setInterval(t, ms);
}

bool timerOn(const World& w, TimerId t) {
    return w.timers.enabled(t);
}

void play(World& w, platform::Sound s) {
    w.services.play(s);
}

void beep(World& w) {
    w.services.beep();
}

double draw01(World& w) {
    return w.services.random();
}

} // namespace app
