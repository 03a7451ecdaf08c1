#pragma once
// The lot's fixed geometry: bay rows, the windows for turning up into the road, the windows in
// which a parked car reaches into the road, and the constants of the drive step and the traffic.

#include <array>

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

inline constexpr int kSideWidth = 117; // a car facing sideways, and every car in the overlap test
inline constexpr int kUpWidth = 63;    // a car turned up the road
inline constexpr int kCarHeight = 40;
inline constexpr int kRoadLeft = 292; // the lane of a car turned up
inline constexpr int kFieldWidth = 640;

inline constexpr int kDeliveryStop = 240; // a car driving up stops above this top
inline constexpr int kPoliceLine = 140;   // a wrong car is held at or above this top
inline constexpr int kShrinkZone = 128;   // a departing car shrinks at or below this top
inline constexpr int kShiftZone = 185;    // and drifts right below this top
inline constexpr int kTopOfRoad = 128;    // above this top the car has left the lot
inline constexpr int kGoneLeft = 475, kGoneTop = 175;

// The road band: car boxes whose left lies here can meet the street traffic.
inline constexpr int kBandMin = 177, kBandMax = 350;
inline constexpr int kPleaseWaitMax = 340;

// Street traffic.
inline constexpr int kTrafLane = 291;
inline constexpr int kTrafStartX = 347, kTrafStartY = 230;
inline constexpr double kTrafStartScale = 0.06;
inline constexpr int kTrafBottom = 479;
inline constexpr int kTrafPauseMs = 5000;
inline constexpr int kTrafTickMs = 1;

// The line: the delivery spot, the end of the line, the road between them, and the field edges.
inline constexpr int kDeliverySpot = 246;
inline constexpr int kLineEnd = 352;
inline constexpr int kLineRoad = 350;
inline constexpr int kLineRightEdge = 592, kLineLeftEdge = 1;

inline bool inRoadBand(int left) {
    return left >= kBandMin && left <= kBandMax;
}

} // namespace lot
