#pragma once
// The World: the game state record, every box and control of the layout, the timers and the
// services of the outside world. Every handler takes a World&.

#include <array>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/layout.h"
#include "app/state.h"
#include "render/compose.h"
#include "services/services.h"
#include "timers/scheduler.h"
#include "ui/control.h"

namespace app {

using timers::TimerId;

struct World {
    World(const render::Sprites& sprites, platform::Services& services);

    GameState s;
    render::Field field;
    std::array<render::Box, kPanels> panels;
    std::array<ui::Control, kControls> controls;
    timers::Scheduler timers;
    const render::Sprites& sprites;
    platform::Services& services;

    // Message boxes waiting for OK, front first; texts have their lines joined by CR LF.
    std::deque<std::string> messages;
    std::vector<std::string> messageLog; // every message shown so far
    bool quitRequested = false;          // the program ends after the last message's OK
    bool ended = false;                  // the program has been told to end

    ui::Control& ctl(C id) { return controls[static_cast<int>(id)]; }
    const ui::Control& ctl(C id) const { return controls[static_cast<int>(id)]; }
    render::Box& panel(Panel p) { return panels[static_cast<int>(p)]; }
    const render::Box& panel(Panel p) const { return panels[static_cast<int>(p)]; }
    render::Box& car(int i) { return field.piccar[i]; }
    render::Box& cust(int i) { return field.piccust[i]; }
};

// Services the handlers use.
void showMessage(World& w, std::initializer_list<std::string> lines);
void requestQuit(World& w);
void setText(World& w, C id, std::string text);
void showPanel(World& w, Panel p, bool visible);
void setTimer(World& w, TimerId t, bool on);
void setInterval(World& w, TimerId t, int ms);
bool timerOn(const World& w, TimerId t);
void play(World& w, platform::Sound s);
void beep(World& w);
double draw01(World& w); // reseeded from the clock, uniform in [0, 1)

} // namespace app
