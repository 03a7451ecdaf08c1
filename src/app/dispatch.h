#pragma once
// Where each control event and timer tick goes.

#include "app/world.h"

namespace app {

// What a mouse event landed on.
enum class Target { control, car, customer, bus, police, panel, field };

struct Hit {
    Target target = Target::field;
    int index = 0; // control id, car, customer or panel index
    friend bool operator==(Hit, Hit) = default;
};

void onClick(World& w, Hit hit);
void onMouseDown(World& w, Hit hit, int button);
void onMouseUp(World& w, Hit hit, int button);
void onTimer(World& w, TimerId t);

// Runs one step of the virtual clock; nothing runs once the game has ended.
void step(World& w);

} // namespace app
