#pragma once
// The day menu and the bankruptcy panel.

#include "model/world.h"

namespace panels {

void openDayMenu(model::World& w);
void startNewDay(model::World& w);
void startNewBusiness(model::World& w);
void quitForTheDay(model::World& w);
void acceptClosure(model::World& w);

} // namespace panels
