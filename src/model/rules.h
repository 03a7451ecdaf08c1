#pragma once
// What a rule works on: the Play it reads and changes, the list it appends its effects to, and
// the part of the outside world it asks (random numbers). A handler takes a Rules and returns;
// the game carries the effects out afterwards, files among them.

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/effect.h"
#include "model/play.h"
#include "services/services.h"

namespace model {

using timers::TimerId;

// What the rules did to the screen, the speakers and the disk that the game has not carried
// out yet, each with where the figures stood when it was given, which is what its draw meets.
struct Effects {
    std::vector<Effect> list;
    std::vector<Stage> stages;
};

struct Rules {
    Rules(Play& p, Effects& fx, services::Outside& o)
        : play(p), effects(fx), outside(o), state(p.state), stage(p.stage), messages(p.messages) {}

    Play& play;
    Effects& effects;
    services::Outside& outside;

    // The parts of the Play every rule reaches, by their plain names.
    GameState& state;
    Stage& stage;
    std::deque<std::string>& messages;
    Look& car(int i) const { return play.car(i); }
    Look& customer(int i) const { return play.customer(i); }
    Heading& heading(int car) const { return play.heading(car); }
    CarPlace& ownCar(int customer) const { return play.ownCar(customer); }
    PanelState& panel(Panel p) const { return play.panel(p); }
    ControlState& control(ControlId id) const { return play.control(id); }
};

void emit(Rules r, Effect e);
// A message box, its lines joined by CR LF; it waits in the Play's queue for its OK.
void showMessage(Rules r, std::initializer_list<std::string> lines);
// The program ends after the last message's OK, or, when none is waiting once the game has
// carried out the effects (a history that could not be saved is told first), at once.
void requestQuit(Rules r);
void setText(Rules r, ControlId id, std::string text);
void showPanel(Rules r, Panel p, bool visible);
void setTimer(Rules r, TimerId t, bool on);
void setInterval(Rules r, TimerId t, int ms);
bool timerOn(const Play& p, TimerId t);
void play(Rules r, services::Sound s);
void beep(Rules r);
// The car's box takes a new size (its drawn image keeps its top-left part).
void resizeCar(Rules r, int car, int width, int height);
// The illegal-move frame round a car, and off every car again.
void frameCar(Rules r, int car);
void unframeCars(Rules r);
// The day in play ends now, as it stands, for the journal of days.
void noteDayClosed(Rules r, DayClosing how);
double drawRandom(Rules r); // uniform in [0, 1)
// A car drawn at random: floor(12 r) for a random r in [0, 1).
int drawCarIndex(Rules r);
// The panels of the day's cycle (coverage, day menu, new location, closure): all hidden, or
// only `shown` showing.
void hideCyclePanels(Rules r);
void showOnlyPanel(Rules r, Panel shown);

} // namespace model
