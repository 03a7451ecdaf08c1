#pragma once
// The day menu and the bankruptcy panel.

#include "model/rules.h"

namespace panels {

void openDayMenu(model::Rules w);
void startNewDay(model::Rules w);
void startNewBusiness(model::Rules w);
void quitForTheDay(model::Rules w);
// Quit For The Day without waiting for anything: the penalty, when due, is taken and the
// history written without a message box, and the program ends now.
void quitAtOnce(model::Rules w);
void acceptClosure(model::Rules w);

} // namespace panels
