#pragma once
// The day menu and the bankruptcy panel.

#include "model/rules.h"

namespace panels {

void openDayMenu(model::Rules w);
// Start A New Day: leaves the day in play, and asks for the history to be read; the game hands
// the lines read to openNewDay, which opens the coverage panel for the new day.
void startNewDay(model::Rules w);
void openNewDay(model::Rules w, const model::HistoryLines& read);
// Start A New Business: asks for the history to be read, whose locations the new business
// takes (ledger::takeLocationsForNewBusiness).
void startNewBusiness(model::Rules w);
void quitForTheDay(model::Rules w);
// Quit For The Day without waiting for anything: the penalty, when due, is taken and the
// history written without a message box, and the program ends now.
void quitAtOnce(model::Rules w);
void acceptClosure(model::Rules w);

} // namespace panels
