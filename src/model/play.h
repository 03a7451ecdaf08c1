#pragma once
// Play: everything the rules decide and read, as one plain value that copies and compares with
// ==. The view (boxes with their drawn images, widgets, fonts) is brought in line with it after
// every handler; nothing here knows how the game is drawn.

#include <array>
#include <deque>
#include <string>

#include "model/ids.h"
#include "model/state.h"
#include "timers/scheduler.h"

namespace model {

// Where a car, a customer, the bus or the policeman stands and how it shows. A framed car wears
// the illegal-move frame.
struct Look {
    int left = 0, top = 0;
    int width = 0, height = 0;
    bool visible = true;
    bool enabled = true;
    bool framed = false;
    friend bool operator==(const Look&, const Look&) = default;
};

// Where everybody on the field stands, as the compose operations meet them.
struct Stage {
    std::array<Look, kCars> cars{};
    std::array<Look, kCustomers> customers{};
    Look bus;
    Look policeman;
    friend bool operator==(const Stage&, const Stage&) = default;
};

struct PanelState {
    bool visible = false;
    friend bool operator==(const PanelState&, const PanelState&) = default;
};

// What the rules set of a control: its caption or content, whether it shows and takes input.
struct ControlState {
    std::string text;
    bool visible = true;
    bool enabled = true;
    friend bool operator==(const ControlState&, const ControlState&) = default;
};

struct Play {
    GameState state;
    Stage stage;
    // The tags of the figures: where each car is headed, and where each customer's car is.
    std::array<Heading, kCars> headings{};
    std::array<CarPlace, kCustomers> ownCars{};
    std::array<PanelState, kPanels> panelStates{};
    std::array<ControlState, kControls> controlStates{};
    timers::Scheduler timers;
    // Message boxes waiting for OK, front first; texts have their lines joined by CR LF.
    std::deque<std::string> messages;
    bool quitRequested = false; // the program ends after the last message's OK
    bool ended = false;         // the program has been told to end

    Look& car(int i) { return stage.cars[i]; }
    const Look& car(int i) const { return stage.cars[i]; }
    Look& customer(int i) { return stage.customers[i]; }
    const Look& customer(int i) const { return stage.customers[i]; }
    PanelState& panel(Panel p) { return panelStates[static_cast<int>(p)]; }
    const PanelState& panel(Panel p) const { return panelStates[static_cast<int>(p)]; }
    ControlState& control(ControlId id) { return controlStates[static_cast<int>(id)]; }
    const ControlState& control(ControlId id) const { return controlStates[static_cast<int>(id)]; }

    Heading& heading(int car) { return headings[car]; }
    Heading heading(int car) const { return headings[car]; }
    CarPlace& ownCar(int customer) { return ownCars[customer]; }
    CarPlace ownCar(int customer) const { return ownCars[customer]; }

    friend bool operator==(const Play&, const Play&) = default;
};

} // namespace model
