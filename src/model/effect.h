#pragma once
// What a rule does to the screen, the speakers and the disk, said as plain values: the rules
// decide, and the app (app/apply_effects) carries these out in the order the rules gave them.
// Each draw names the compose operation it stands for and that operation's arguments; a file
// the rules need read or written is asked for here, and its answer comes back as a value.

#include <array>
#include <cstdint>
#include <string>
#include <variant>

#include "model/state.h"
#include "services/services.h"

namespace model {

// What a car is composed over, which way it faces, which frame of the bus shows.
enum class Ground { backdrop, scene };
enum class View { left, right, up, down };
enum class BusFrame { a, b };

// How a rule brought the day in play to its end: left by the day menu or a closed window,
// dropped for a new business, the location closed for debt, a new location awarded, or played
// out to the bus that has crossed the field.
enum class DayClosing { left, dropped, bankrupt, newLocation, playedOut };

// Car `car` composed over `layer` at (x, y) of the field, facing `view`.
struct ComposeCar {
    int car;
    Ground layer;
    int x, y;
    View view;
    friend bool operator==(const ComposeCar&, const ComposeCar&) = default;
};
// A departing car: the backdrop at (x, y), then its rear view shrunk and shifted.
struct ComposeDeparture {
    int car;
    int x, y;
    double scaleX, scaleY;
    int shift;
    friend bool operator==(const ComposeDeparture&, const ComposeDeparture&) = default;
};
// The car's drawn image becomes its committed picture.
struct CommitCar {
    int car;
    friend bool operator==(const CommitCar&, const CommitCar&) = default;
};
// The car's box takes a new size; its drawn image keeps its top-left part.
struct ResizeCar {
    int car;
    int width, height;
    friend bool operator==(const ResizeCar&, const ResizeCar&) = default;
};
// Every customer drawn from pose sheet `poseSheet`.
struct DrawCustomers {
    int poseSheet;
    friend bool operator==(const DrawCustomers&, const DrawCustomers&) = default;
};
// The customer's box shows nothing, with no committed picture.
struct ClearCustomer {
    int customer;
    friend bool operator==(const ClearCustomer&, const ClearCustomer&) = default;
};
// The customer's face on the car they own.
struct PostFace {
    int customer, car;
    friend bool operator==(const PostFace&, const PostFace&) = default;
};
// The customer's head in the driver's seat of the car.
struct SeatCustomer {
    int customer, car;
    friend bool operator==(const SeatCustomer&, const SeatCustomer&) = default;
};
// A small picture of the car under the customer who asked for it.
struct DrawCarHint {
    int customer, car;
    friend bool operator==(const DrawCarHint&, const DrawCarHint&) = default;
};
struct ComposePoliceman {
    friend bool operator==(const ComposePoliceman&, const ComposePoliceman&) = default;
};
struct ComposeBus {
    BusFrame frame;
    friend bool operator==(const ComposeBus&, const ComposeBus&) = default;
};
// One frame of the street traffic: traffic car `car` facing `view`, its top-left at (x, y),
// its picture scaled by (scaleX, scaleY).
struct DrawStreetTraffic {
    View view;
    int car;
    int x, y;
    double scaleX, scaleY;
    friend bool operator==(const DrawStreetTraffic&, const DrawStreetTraffic&) = default;
};
// The scene shows the bare backdrop again.
struct ResetScene {
    friend bool operator==(const ResetScene&, const ResetScene&) = default;
};
struct PlaySound {
    services::Sound sound;
    friend bool operator==(const PlaySound&, const PlaySound&) = default;
};
struct Beep {
    friend bool operator==(const Beep&, const Beep&) = default;
};
// A message box; its lines are joined by CR LF.
struct ShowMessage {
    std::string text;
    friend bool operator==(const ShowMessage&, const ShowMessage&) = default;
};

// The day in play has ended, as it stood then, for the journal of days.
struct DayClosed {
    DayClosing how;
    GameState state;
    friend bool operator==(const DayClosed&, const DayClosed&) = default;
};

// The history file is to hold the four values (ending balance, coverage, business day,
// locations) from now on. `replacesDamaged`: the file there could not be read, so it is set
// aside first, and where it cannot be, the business is kept beside it. The game answers with
// what came of it (ledger::historySaved).
struct SaveHistory {
    std::array<std::int32_t, 4> values;
    bool replacesDamaged = false;
    friend bool operator==(const SaveHistory&, const SaveHistory&) = default;
};
// What came of a SaveHistory: whether the file holds the values now, and the name the business
// is kept under when a damaged file was left where it was ("bal-1.tvn"; empty otherwise).
struct HistorySaved {
    bool saved = false;
    std::string beside;
};

// Which rule takes the history's lines once they are read: the new day's, or the new
// business's, which takes only the locations.
enum class HistoryReader { newDay, newBusiness };
// The history file is to be read now; the game hands the lines read to `reader`.
struct ReadHistory {
    HistoryReader reader;
    friend bool operator==(const ReadHistory&, const ReadHistory&) = default;
};
// The history's lines as read: `count` of them (4 when the whole file was read).
struct HistoryLines {
    std::array<std::string, 4> lines;
    int count = 0;
};

using Effect = std::variant<ComposeCar, ComposeDeparture, CommitCar, ResizeCar, DrawCustomers,
                            ClearCustomer, PostFace, SeatCustomer, DrawCarHint, ComposePoliceman,
                            ComposeBus, DrawStreetTraffic, ResetScene, PlaySound, Beep, ShowMessage,
                            DayClosed, SaveHistory, ReadHistory>;

} // namespace model
