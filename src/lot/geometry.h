#pragma once
// The lot's fixed geometry: bay rows, the windows for turning up into the road, the windows in
// which a parked car reaches into the road, and the constants of the drive step and the traffic.

#include <array>

#include "model/fixed.h"

namespace lot {

// Where a car's front is on the road, by its facing, for one bay row; both ends included.
struct TurnUpRow {
    int top;
    int leftMin, leftMax;   // facing left ("leftt")
    int rightMin, rightMax; // facing right ("right")
};
inline constexpr std::array<TurnUpRow, 4> kTurnUp{{
    {285, 277, 327, 200, 251},
    {335, 269, 335, 190, 258},
    {385, 260, 343, 181, 270},
    {435, 254, 352, 175, 276},
}};

// A car of this row reaches into the road when its left is strictly between the two bounds.
struct BlockRow {
    int top;
    int above, below;
};
inline constexpr std::array<BlockRow, 4> kBlocking{{
    {285, 176, 351},
    {335, 170, 356},
    {385, 160, 366},
    {435, 149, 377},
}};

using model::kCarHeight;
using model::kCars;
using model::kCustomers;
using model::kSideWidth; // also the width of every car in the overlap test
using model::kUpWidth;
inline constexpr int kRoadLeft = 292; // the lane of a car turned up

// Sideways cars move 5 pixels a drive tick, a car turned up 3.
inline constexpr int kSideStep = 5;
inline constexpr int kUpStep = 3;
// A departing car shrinks by this fraction of its size a tick.
inline constexpr double kDepartShrink = 0.02;

inline constexpr int kDeliveryStop = 240; // a car driving up stops above this top
inline constexpr int kPoliceLine = 140;   // a wrong car is held at or above this top
inline constexpr int kShrinkZone = 128;   // a departing car shrinks at or below this top
inline constexpr int kShiftZone = 185;    // and drifts right below this top
inline constexpr int kTopOfRoad = 128;    // above this top the car has left the lot
inline constexpr int kGoneLeft = 475, kGoneTop = 175;

// The road band: car boxes whose left lies here can meet the street traffic.
inline constexpr int kBandMin = 177, kBandMax = 350;
inline constexpr int kPleaseWaitMax = 340;

// Street traffic. Day set-up leaves it resting just above the bottom, so that the day's first
// tick ends a pass at once and the first car waits at the horizon.
inline constexpr int kTrafficRestX = 340, kTrafficRestY = 478;
inline constexpr double kTrafficRestScale = 0.02;
inline constexpr int kTrafficLane = 291;
inline constexpr int kTrafficStartX = 347, kTrafficStartY = 230; // the horizon
inline constexpr double kTrafficStartScale = 0.06;
inline constexpr int kTrafficBottom = 479;
// Coming down the free road: 3 pixels down and 6 towards the lane a tick, growing by 0.06 up to
// full size.
inline constexpr int kTrafficDownStep = 3;
inline constexpr int kTrafficDrift = 6;
inline constexpr double kTrafficGrowth = 0.06;
// With a car in the road it moves 5 pixels a tick towards that car, and shrinks by 0.04 while
// above the top bay row and heading up, down to 0.05.
inline constexpr int kTrafficChaseStep = 5;
inline constexpr int kTrafficShrinkAbove = 285;
inline constexpr double kTrafficShrink = 0.04, kTrafficMinScale = 0.05;
// The traffic car's picture, and how far above and below it a car is in its way.
inline constexpr int kTrafficWidth = kUpWidth, kTrafficHeight = kCarHeight;
inline constexpr int kPleaseWaitReach = 20, kPleaseWaitBelow = 40;
inline constexpr int kCollisionReach = 5, kCollisionBelow = 5;

// The line: the delivery spot, the end of the line, the road between them, and the field edges.
inline constexpr int kDeliverySpot = 246;
inline constexpr int kLineEnd = 352;
inline constexpr int kLineRoad = 350;
inline constexpr int kLineRightEdge = 592, kLineLeftEdge = 1;
// One place along the line: 49 pixels left of the road, 48 right of it.
inline constexpr int kPlaceStepLeftOfRoad = 49, kPlaceStepRightOfRoad = 48;

inline bool inRoadBand(int left) {
    return left >= kBandMin && left <= kBandMax;
}

} // namespace lot
