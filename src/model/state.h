#pragma once
// The one record of game state shared by every handler, and the states and events it holds.

#include <array>
#include <cstdint>
#include <string>

#include "model/money.h"
#include "model/prices.h"

namespace model {

// Twelve cars on the lot and one customer for each; the pictures are drawn for as many.
inline constexpr int kCars = 12;
inline constexpr int kCustomers = kCars;

// Where a car is headed: its tag, and the direction the player drives it. `none` is the
// direction before the first day; a car that has left the lot is `gone`.
enum class Heading { none, right, left, up, gone };

inline bool sideways(Heading h) {
    return h == Heading::left || h == Heading::right;
}

// Where a customer's own car is: still on the lot, or driven off by somebody else.
enum class CarPlace { none, onLot, offLot };

// The delivery of the car at the front of the line.
enum class Delivery { none, waiting, arrive, depart, advanceLine };

// The stage of the day the phase timer runs: faces on the cars, their removal, the bus.
enum class Phase { none, waiting, showFaces, eraseFaces, bus };

// How the day last set up has ended: not yet (`none`, also before the first day), `left` (its
// penalty charged and the history written, so leaving again costs and writes nothing), or
// `dropped` by a new business, which the next leaving writes without a penalty.
enum class DayEnd { none, left, dropped };

// What the ledger books. `noAdjustment` books nothing; it marks that the last event is over.
enum class Event { none, premium, parking, bump, ticket, tooLong, annoyed, busFare, noAdjustment };

struct GameState {
    // Selection and steering.
    int16_t selectedCar = 0;
    int16_t previousCar = 0;
    Heading direction = Heading::none;
    int16_t stepX = 0, stepY = 0;
    int16_t nextX = 0, nextY = 0;
    int16_t lastX = 0, lastY = 0;
    bool roadInUse = false;    // a car is turned up the road
    bool stopped = false;      // the drive step reached a limit
    bool bumped = false;       // a collision is being shown
    bool lotCollision = false; // two cars of the lot collided; booked on the arrow's release
    double departScaleX = 0, departScaleY = 0;
    int16_t departShift = 0;

    // Street traffic.
    int16_t trafficX = 0, trafficY = 0;
    double trafficScaleX = 0, trafficScaleY = 0;
    int16_t trafficCar = 0;
    bool trafficCollision = false;
    int16_t hitCar1 = 0, hitCar2 = 0;
    int16_t hitCount = 0;

    // Customers and delivery.
    int16_t currentCustomer = 0;
    std::array<int16_t, kCustomers> ownedCar{}; // the car each customer owns
    Delivery delivery = Delivery::none;
    int16_t deliveryTick = 0;
    bool customerAboard = false;
    bool wrongCar = false;
    int16_t waitSeconds = 0, waitMinutes = 0;
    int16_t poseSheet = 0;
    int16_t poseFlips = 0, poseCount = 0;
    Phase phase = Phase::none;
    int16_t phaseTick = 0;

    // Ledger and history.
    Event lastEvent = Event::none;
    Money beginningBalance = 0;
    Money premium = 0;
    Money coverage = 0;
    Money parkingIncome = 0;
    Money collisionCost = 0;
    Money ticketCost = 0;
    Money busFareCost = 0;
    Money complaintCost = 0;
    Money endingBalance = 0;
    int32_t businessDay = 0;
    int32_t locations = 0;
    bool newBusiness = false;
    bool dealt = false;
    bool dayOpen = false;
    DayEnd dayEnd = DayEnd::none;
    int16_t fileNumber = 0;
    std::array<std::string, 4> historyLines; // the history file's lines as last read

    friend bool operator==(const GameState&, const GameState&) = default;
};

} // namespace model
