#pragma once
// The World: the Play the rules decide, and around it the view (every box and widget of the
// layout), the record of what reached the player, and the services of the outside world. The
// rules take its Rules (model/rules.h); the app brings the view in line after each handler.

#include <array>
#include <string>
#include <vector>

#include "app/day_watch.h"
#include "app/layout.h"
#include "journal/journal.h"
#include "model/play.h"
#include "model/rules.h"
#include "model/state.h"
#include "render/field.h"
#include "services/services.h"
#include "ui/control.h"

namespace model {

// A day the rules closed, as the journal of days takes it.
struct ClosedDay {
    DayClosing how;
    GameState state; // as the day ended, before anything starts afresh
};

// The World is the Play (what the rules decide and read) with the view around it: the boxes
// with their drawn images, the widgets, and the services of the outside world.
struct World : Play {
    World(const render::Sprites& sprites, services::Services& services);

    Play& play() { return *this; }
    const Play& play() const { return *this; }

    // The view: the boxes with their drawn images and the widgets, brought in line with Play
    // after every handler.
    render::Field field;
    std::array<render::Box, kPanels> panels;
    std::array<ui::Control, kControls> controls;
    const render::Sprites& sprites;
    services::Services& services;

    // What the rules did that the game has not carried out yet.
    Effects effects;

    // The rules at work on this World's Play.
    Rules rules() { return {*this, effects, services}; }
    operator Rules() { return rules(); }

    std::vector<std::string> messageLog; // every message shown so far
    // Every sound started and beep given so far, which the state dump lists whatever plays them.
    std::vector<services::Sound> soundLog;
    int beepCount = 0;

    // Around the rules, which never read them: the player's pause and the history view stop
    // the clock as a message box does, and the sound plays at the level last set.
    bool paused = false;
    bool historyShown = false;
    std::vector<journal::DayEntry> historyDays; // the journal as read when the view opened
    journal::HistoryPage historyPage;           // the business it shows
    // Days the rules ended that the journal has not taken yet: the app takes them as it carries
    // out the effects, unless the way back holds them (then they wait here).
    std::vector<ClosedDay> closedDays;
    app::DayWatch dayWatch; // the journal's watch on the day in play
    services::SoundLevel sound;

    // The view's side of the same things.
    ui::Control& widget(ControlId id) { return controls[static_cast<int>(id)]; }
    const ui::Control& widget(ControlId id) const { return controls[static_cast<int>(id)]; }
    render::Box& panelBox(Panel p) { return panels[static_cast<int>(p)]; }
    const render::Box& panelBox(Panel p) const { return panels[static_cast<int>(p)]; }
    render::Box& carBox(int i) { return field.cars[i]; }
    const render::Box& carBox(int i) const { return field.cars[i]; }
    render::Box& customerBox(int i) { return field.customers[i]; }
    const render::Box& customerBox(int i) const { return field.customers[i]; }
};

static_assert(kCars == render::kCars && kCustomers == render::kCustomers,
              "as many pictures as cars and customers");

// The clock stands still: a message box waits for its OK, or the player paused or looks at the
// history.
bool clockHeld(const World& w);

// The sound plays at this level from now on.
void setSoundLevel(World& w, services::SoundLevel level);

} // namespace model
