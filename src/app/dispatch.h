#pragma once
// Where each control event and timer tick goes.

#include <optional>

#include "app/stacking.h"
#include "app/world.h"

namespace app {

// What a mouse event landed on.
enum class Target { control, car, customer, bus, police, panel, field };

struct Hit {
    Target target = Target::field;
    int index = 0; // control id, car, customer or panel index
    friend bool operator==(Hit, Hit) = default;
};

// The box a hit landed on (none for a control), and the hit that lands on a box.
std::optional<model::BoxRef> boxRefOf(Hit hit);
Hit hitOf(model::BoxRef ref);

// A hit as one whole number, for the router's targets: every control and box has its own, from
// 0 up; and back. An id names no hit when it is out of that range.
int encode(Hit hit);
std::optional<Hit> decode(int id);

void onClick(model::World& w, Hit hit);
void onMouseDown(model::World& w, Hit hit, int button);
void onMouseUp(model::World& w, Hit hit, int button);
void onTimer(model::World& w, model::TimerId t);

// Runs one step of the virtual clock; nothing runs, and the clock does not advance, while a
// message box waits for its OK, while the game is paused or the history view shows, or once
// the game has ended.
void step(model::World& w);

} // namespace app
