#pragma once
// The day menu and the bankruptcy panel.

#include "model/world.h"

namespace panels {

void openDayMenu(model::World& w);
void startNewDay(model::World& w);
void startNewBusiness(model::World& w);
void quitForTheDay(model::World& w);
// Quit For The Day without waiting for anything: the penalty, when due, is taken and the
// history written without a message box, and the program ends now.
void quitAtOnce(model::World& w);
void acceptClosure(model::World& w);

} // namespace panels
