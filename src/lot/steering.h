#pragma once
// Selecting a car and steering it with the arrows.

#include "model/rules.h"

namespace lot {

// The two arrows: the left-right arrow steers with the mouse button (left drives left, right
// drives right), the up arrow turns the car up the road with any button.
enum class Arrow { sideways, up };

// Mouse buttons as the arrows see them.
inline constexpr int kLeftButton = 1, kRightButton = 2, kMiddleButton = 4;

void selectCar(model::Rules w, int car);
void pressArrow(model::Rules w, Arrow arrow, int button);

// The illegal-move signal: a frame round the car and the system beep.
void markCar(model::Rules w, int car);

} // namespace lot
