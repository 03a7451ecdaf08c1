#pragma once
// How often each timer fires, in milliseconds as the game sets them.

#include <array>

#include "timers/scheduler.h"

namespace model {

inline constexpr int kDriveMs = 5;
inline constexpr int kStreetTrafficMs = 1;
inline constexpr int kStreetTrafficPauseMs = 5000; // a traffic car waits at the horizon
inline constexpr int kTrafficResumeMs = 1;
inline constexpr int kDeliveryMs = 1;
inline constexpr int kWaitClockMs = 1000;
inline constexpr int kPosesMs = 250;
inline constexpr int kPhaseMs = 500;
inline constexpr int kBusMs = 1; // the phase timer while the bus crosses

// Every timer's interval at start-up, in the order of TimerId.
inline constexpr std::array<int, timers::kTimers> kStartIntervals{
    kDriveMs, kStreetTrafficMs, kTrafficResumeMs, kDeliveryMs, kWaitClockMs, kPosesMs, kPhaseMs};

} // namespace model
