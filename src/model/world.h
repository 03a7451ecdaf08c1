#pragma once
// The World: the game state record, every box and control of the layout, the timers and the
// services of the outside world. Every handler takes a World&.

#include <array>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "journal/journal.h"
#include "model/effect.h"
#include "model/layout.h"
#include "model/play.h"
#include "model/state.h"
#include "render/field.h"
#include "services/services.h"
#include "timers/scheduler.h"
#include "ui/control.h"

namespace model {

using timers::TimerId;

// How a rule brought the day in play to its end (a day whose bus has left ends by itself):
// left by the day menu or a closed window, dropped for a new business, the location closed for
// debt, or a new location awarded.
enum class DayClosing { left, dropped, bankrupt, newLocation };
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

    // What the rules did to the screen and the speakers that the scene has not carried out yet,
    // each with where the figures stood when it was given, which is what its draw meets.
    std::vector<Effect> effects;
    std::vector<Stage> effectStages;

    std::vector<std::string> messageLog; // every message shown so far
    // Every sound started and beep given so far, which the state dump lists whatever plays them.
    std::vector<services::Sound> soundLog;
    int beepCount = 0;

    // Around the rules, which never read them: the player's pause and the history view stop
    // the clock as a message box does, and the sound plays at the level last set.
    bool paused = false;
    bool historyShown = false;
    std::vector<journal::DayEntry> historyDays; // the journal as read when the view opened
    // Days the rules ended since the journal last looked; the rules only note them.
    std::vector<ClosedDay> closedDays;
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

// Services the handlers use.
// Hands an effect to the scene.
void emit(World& w, Effect e);
void showMessage(World& w, std::initializer_list<std::string> lines);
void requestQuit(World& w);
void setText(World& w, ControlId id, std::string text);
void showPanel(World& w, Panel p, bool visible);
void setTimer(World& w, TimerId t, bool on);
void setInterval(World& w, TimerId t, int ms);
bool timerOn(const World& w, TimerId t);
void play(World& w, services::Sound s);
void beep(World& w);
// The car's box takes a new size (its drawn image keeps its top-left part).
void resizeCar(World& w, int car, int width, int height);
// The illegal-move frame round a car, and off every car again.
void frameCar(World& w, int car);
void unframeCars(World& w);
void setSoundLevel(World& w, services::SoundLevel level);
// Notes that the day in play ends now, as it stands, for the journal of days.
void noteDayClosed(World& w, DayClosing how);
double drawRandom(World& w); // reseeded from the clock, uniform in [0, 1)
// A car drawn at random: floor(12 r) for a random r in [0, 1).
int drawCarIndex(World& w);
// The panels of the day's cycle (coverage, day menu, new location, closure): all hidden, or
// only `shown` showing.
void hideCyclePanels(World& w);
void showOnlyPanel(World& w, Panel shown);

} // namespace model
