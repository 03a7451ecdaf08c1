#pragma once
// What a rule does to the screen and the speakers, said as plain values: the rules decide, and
// the scene (app/apply_effects) carries these out in the order the rules gave them. Each draw
// names the compose operation it stands for and that operation's arguments.

#include <string>
#include <variant>

#include "render/field.h"
#include "services/services.h"

namespace model {

// Car `car` composed over `layer` at (x, y) of the field, facing `view`.
struct ComposeCar {
    int car;
    render::Layer layer;
    int x, y;
    render::View view;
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
    render::BusFrame frame;
    friend bool operator==(const ComposeBus&, const ComposeBus&) = default;
};
// One frame of the street traffic: traffic car `car` facing `view`, drawn into `dest`.
struct DrawStreetTraffic {
    render::View view;
    int car;
    render::Rect dest;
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

using Effect =
    std::variant<ComposeCar, ComposeDeparture, CommitCar, ResizeCar, DrawCustomers, ClearCustomer,
                 PostFace, SeatCustomer, DrawCarHint, ComposePoliceman, ComposeBus,
                 DrawStreetTraffic, ResetScene, PlaySound, Beep, ShowMessage>;

} // namespace model
