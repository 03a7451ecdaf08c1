#pragma once
// The phase timer: faces, the policeman and the end-of-day bus.

#include "model/rules.h"

namespace lot {

// The phase timer counts its ticks from 0 to 200 and round again.
inline constexpr int kPhaseTickWrap = 200;
// The faces stay on the cars for 120 ticks, about a minute at 500 ms a tick.
inline constexpr int kFacesTicks = 120;
// A click on a car puts the count here, so the faces come off at the next tick.
inline constexpr int kFacesClickedTick = kFacesTicks - 2;
// The policeman leaves this many ticks after his last stop, about two seconds.
inline constexpr int kPoliceLeaves = 4;
// The bus has crossed the field once its left passes this.
inline constexpr int kBusLeaves = 635;

void phaseStep(model::Rules w);
void policeStop(model::Rules w);
void stopDay(model::Rules w);
// A day that has been left books nothing more: its play stops where it is.
void endPlay(model::Rules w);

} // namespace lot
