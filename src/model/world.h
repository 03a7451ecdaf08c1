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

struct World {
    World(const render::Sprites& sprites, services::Services& services);

    GameState state;
    render::Field field;
    // The tags of the boxes: where each car is headed, and where each customer's car is.
    std::array<Heading, kCars> headings{};
    std::array<CarPlace, kCustomers> ownCars{};
    std::array<render::Box, kPanels> panels;
    std::array<ui::Control, kControls> controls;
    timers::Scheduler timers;
    const render::Sprites& sprites;
    services::Services& services;

    // What the rules did to the screen and the speakers that the scene has not carried out yet.
    std::vector<Effect> effects;
    // The scene that carries the effects out, in order, as each is given, so that every draw
    // meets the boxes as the rule left them at that moment. While none is set the effects stay
    // in `effects`, where a rule's test reads them.
    void (*applyEffects)(World&) = nullptr;

    // Message boxes waiting for OK, front first; texts have their lines joined by CR LF.
    std::deque<std::string> messages;
    std::vector<std::string> messageLog; // every message shown so far
    // Every sound started and beep given so far, which the state dump lists whatever plays them.
    std::vector<services::Sound> soundLog;
    int beepCount = 0;
    bool quitRequested = false; // the program ends after the last message's OK
    bool ended = false;         // the program has been told to end

    // Around the rules, which never read them: the player's pause and the history view stop
    // the clock as a message box does, and the sound plays at the level last set.
    bool paused = false;
    bool historyShown = false;
    std::vector<journal::DayEntry> historyDays; // the journal as read when the view opened
    journal::HistoryPage historyPage;           // the business it shows
    // Days the rules ended since the journal last looked; the rules only note them.
    std::vector<ClosedDay> closedDays;
    services::SoundLevel sound;

    ui::Control& control(ControlId id) { return controls[static_cast<int>(id)]; }
    const ui::Control& control(ControlId id) const { return controls[static_cast<int>(id)]; }
    render::Box& panel(Panel p) { return panels[static_cast<int>(p)]; }
    const render::Box& panel(Panel p) const { return panels[static_cast<int>(p)]; }
    render::Box& car(int i) { return field.cars[i]; }
    const render::Box& car(int i) const { return field.cars[i]; }
    render::Box& customer(int i) { return field.customers[i]; }
    const render::Box& customer(int i) const { return field.customers[i]; }
    Heading& heading(int car) { return headings[car]; }
    Heading heading(int car) const { return headings[car]; }
    CarPlace& ownCar(int customer) { return ownCars[customer]; }
    CarPlace ownCar(int customer) const { return ownCars[customer]; }
};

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
