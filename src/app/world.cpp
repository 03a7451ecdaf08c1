/*
 * Sets up the World's starting state from the layout tables, and adds two small helpers on it. The
 * constructor first fills the Play side (stage, headings), then derives the drawn boxes from it,
 * and last lays out panels, widgets and timers. Rules state and view therefore start out in
 * agreement.
 */
#include "app/world.h"

#include <algorithm>
#include <cmath>

#include "model/timing.h"
#include "render/compose.h"

namespace model {

namespace {

Look lookOf(render::Rect r, bool visible, bool enabled) {
    return {r.x, r.y, r.w, r.h, visible, enabled};
}

render::Box boxOf(const Look& f, render::Rgb back) {
    render::Box b = render::makeBox(f.left, f.top, f.width, f.height, back);
    b.visible = f.visible;
    b.enabled = f.enabled;
    b.framed = f.framed;
    return b;
}

} // namespace

// The sprites and services are kept as references, so both must outlive the World.
World::World(const render::Sprites& sp, services::Services& svc) : sprites(sp), services(svc) {
    using render::makeBox;
    for (int i = 0; i < kCars; ++i) {
        stage.cars[i] = {kCarStart[i].left, kCarStart[i].top, kSideWidth, kCarHeight, true, false};
        headings[i] = Heading::right;
    }
    for (int i = 0; i < kCustomers; ++i)
        stage.customers[i] = {0, 0, kCustomerWidth, kCustomerHeight, true, false};
    // Hidden but enabled, the reverse of the cars and customers above, which start visible and
    // disabled.
    stage.bus = lookOf(kBusBox, false, true);
    stage.policeman = lookOf(kPolicemanBox, false, true);

    field.playField = makeBox(0, 0, render::kFieldW, render::kFieldH, render::kWhite);
    field.scene = makeBox(616, 148, render::kFieldW, render::kFieldH, render::kWhite);
    field.scene.visible = false;
    render::showBackdrop(field, sp);
    // The boxes copy position, size and flags from the stage, so the stage has to be complete by
    // this point.
    for (int i = 0; i < kCars; ++i)
        field.cars[i] = boxOf(stage.cars[i], ui::kGrey);
    for (int i = 0; i < kCustomers; ++i)
        field.customers[i] = boxOf(stage.customers[i], render::kWhite);
    field.bus = boxOf(stage.bus, render::kWhite);
    field.policeman = boxOf(stage.policeman, render::kWhite);

    for (const PanelRow& row : kPanelRows) {
        render::Box& b = panels[static_cast<int>(row.id)];
        b = makeBox(row.rect.x, row.rect.y, row.rect.w, row.rect.h,
                    row.id == Panel::rules ? ui::kTeal : ui::kButtonFace);
        b.framed = row.border;
        b.visible = row.visible;
        // Visibility is held twice, in the drawn box and in the Play's panel; both start from the
        // same row.
        panel(row.id).visible = row.visible;
    }

    for (const ControlRow& row : kControlRows) {
        ui::Control& c = controls[static_cast<int>(row.id)];
        c.name = row.name;
        c.kind = row.kind;
        c.panel = row.panel;
        c.rect = row.rect;
        c.text = withPrices(row.text);
        c.font = row.font;
        c.fore = row.fore;
        c.back = row.back;
        c.align = row.align;
        c.border = row.border;
        c.maxLength = row.maxLength;
        c.enabled = row.enabled;
        c.visible = shownAtStart(row.id);
    }
    // These two texts replace the table's own, and must do so before the loop below copies each
    // widget's text, visibility and enabled flag into controlStates.
    widget(ControlId::ledgerTitles).text = statsTitles();
    widget(ControlId::noticeText).text = kNoticeText;
    for (int k = 0; k < kControls; ++k)
        controlStates[k] = {controls[k].text, controls[k].visible, controls[k].enabled};

    for (int k = 0; k < timers::kTimers; ++k)
        timers.setInterval(static_cast<TimerId>(k), kStartIntervals[k]);
}

// The level is recorded in the World as well as passed on, so both must change together.
void setSoundLevel(World& w, services::SoundLevel level) {
    w.sound = level;
    w.services.setSoundLevel(level);
}

bool clockHeld(const World& w) {
    return !w.messages.empty() || w.paused || w.historyShown;
}

} // namespace model
