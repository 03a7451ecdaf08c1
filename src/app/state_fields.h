#pragma once
// Every field of the game state record by the name the dump and `set` know it by: one table,
// which a check below holds to the record, so a field added to the record cannot be missed.

#include <array>
#include <cstddef>
#include <string>
#include <tuple>

#include "app/member_count.h"
#include "model/ids.h"
#include "model/play.h"
#include "model/state.h"

namespace app {

// A field of the record and its name.
template <typename T> struct StateField {
    const char* name;
    T model::GameState::*member;
};
// An array of the record whose elements are fields of their own, each with its name.
template <typename T, std::size_t N> struct SplitField {
    std::array<const char*, N> names;
    std::array<T, N> model::GameState::*member;
};
// A field of the record that the dump leaves out, and why.
template <typename T> struct UndumpedField {
    T model::GameState::*member;
    const char* why;
};

template <typename T> constexpr StateField<T> field(const char* name, T model::GameState::*m) {
    return {name, m};
}
template <typename T, std::size_t N>
constexpr SplitField<T, N> splitField(std::array<const char*, N> names,
                                      std::array<T, N> model::GameState::*m) {
    return {names, m};
}

namespace fields {
using model::GameState;

// The record's fields in the record's order, as the dump lists them.
inline constexpr std::tuple kDumped{
    field("curcar", &GameState::selectedCar),
    field("prevcar", &GameState::previousCar),
    field("drivedir", &GameState::direction),
    field("stepx", &GameState::stepX),
    field("stepy", &GameState::stepY),
    field("nextx", &GameState::nextX),
    field("nexty", &GameState::nextY),
    field("lastx", &GameState::lastX),
    field("lasty", &GameState::lastY),
    field("laneinuse", &GameState::roadInUse),
    field("stopped", &GameState::stopped),
    field("bumped", &GameState::bumped),
    field("carbump", &GameState::lotCollision),
    field("departscalex", &GameState::departScaleX),
    field("departscaley", &GameState::departScaleY),
    field("departshift", &GameState::departShift),
    field("trafx", &GameState::trafficX),
    field("trafy", &GameState::trafficY),
    field("trafscalex", &GameState::trafficScaleX),
    field("trafscaley", &GameState::trafficScaleY),
    field("trafpic", &GameState::trafficCar),
    field("trafbump", &GameState::trafficCollision),
    field("bumpcar1", &GameState::hitCar1),
    field("bumpcar2", &GameState::hitCar2),
    field("bumpcount", &GameState::hitCount),
    field("curcust", &GameState::currentCustomer),
    field("custcar", &GameState::ownedCar),
    field("delivstate", &GameState::delivery),
    field("delivtick", &GameState::deliveryTick),
    field("incar", &GameState::customerAboard),
    field("wrongcar", &GameState::wrongCar),
    field("waitsecs", &GameState::waitSeconds),
    field("waitmins", &GameState::waitMinutes),
    field("posesheet", &GameState::poseSheet),
    field("poselimit", &GameState::poseFlips),
    field("posecount", &GameState::poseCount),
    field("phase", &GameState::phase),
    field("misctick", &GameState::phaseTick),
    field("eventname", &GameState::lastEvent),
    field("begbal", &GameState::beginningBalance),
    field("premium", &GameState::premium),
    field("coverage", &GameState::coverage),
    field("parkincome", &GameState::parkingIncome),
    field("collisioncost", &GameState::collisionCost),
    field("ticketcost", &GameState::ticketCost),
    field("busfarecost", &GameState::busFareCost),
    field("complaintcost", &GameState::complaintCost),
    field("endbal", &GameState::endingBalance),
    field("busday", &GameState::businessDay),
    field("locations", &GameState::locations),
    field("newbusiness", &GameState::newBusiness),
    field("dealt", &GameState::dealt),
    field("dayopen", &GameState::dayOpen),
    field("dayend", &GameState::dayEnd),
    field("fileno", &GameState::fileNumber),
    splitField<std::string, 4>({"histline1", "histline2", "histline3", "histline4"},
                               &GameState::historyLines),
};

// None today: every field of the record is dumped.
inline constexpr std::tuple<> kUndumped{};

} // namespace fields

static_assert(kMemberCount<model::GameState> == std::tuple_size_v<decltype(fields::kDumped)> +
                                                    std::tuple_size_v<decltype(fields::kUndumped)>,
              "a field of GameState is in neither fields::kDumped nor fields::kUndumped");

// A field of a figure (a car, a customer, the bus, the policeman) as the dump names it: a
// number or a flag of its Look, or its tag (neither).
struct LookField {
    const char* name;
    int model::Look::*number = nullptr;
    bool model::Look::*flag = nullptr;
};

namespace fields {
using model::Look;
inline constexpr LookField kLeft{"left", &Look::left}, kTop{"top", &Look::top},
    kWidth{"width", &Look::width}, kHeight{"height", &Look::height}, kTag{"tag"},
    kVisible{"visible", nullptr, &Look::visible}, kEnabled{"enabled", nullptr, &Look::enabled},
    kFramed{"framed", nullptr, &Look::framed};

// What the dump shows of each figure, in its order.
inline constexpr LookField kCarFields[] = {kLeft, kTop,     kWidth,   kHeight,
                                           kTag,  kVisible, kEnabled, kFramed};
inline constexpr LookField kCustomerFields[] = {kLeft, kTop, kTag, kVisible, kEnabled};
inline constexpr LookField kBusFields[] = {kLeft, kTop, kVisible};
inline constexpr LookField kPolicemanFields[] = {kVisible};

// The panels the dump says are shown or not: those of the day's cycle and the rules screen.
inline constexpr model::Panel kShownPanels[] = {model::Panel::notice,      model::Panel::bankruptcy,
                                                model::Panel::newLocation, model::Panel::coverage,
                                                model::Panel::dayMenu,     model::Panel::rules};
// The arrows, whose enabling the dump shows.
inline constexpr model::ControlId kArrows[] = {model::ControlId::sidewaysArrow,
                                               model::ControlId::upArrow};
} // namespace fields

// The values a field that picks a car or a customer may hold (curcust may also be one past the
// last: the line is done); `set` refuses others, which would read past the cars' pictures.
struct FieldRange {
    const char* name;
    int min, max;
};
inline constexpr FieldRange kFieldRanges[] = {
    {"curcar", 0, model::kCars - 1},    {"prevcar", 0, model::kCars - 1},
    {"trafpic", 0, model::kCars - 1},   {"bumpcar1", -1, model::kCars - 1},
    {"bumpcar2", -1, model::kCars - 1}, {"curcust", 0, model::kCustomers},
    {"custcar", 0, model::kCars - 1},
};

// Calls f(name, field&) for every dumped field of the record, in the record's order.
template <typename S, typename F> void forEachField(S& s, F&& f) {
    std::apply(
        [&](const auto&... row) {
            const auto visit = [&](const auto& r) {
                if constexpr (requires { r.names; }) {
                    for (std::size_t k = 0; k < r.names.size(); ++k)
                        f(r.names[k], (s.*r.member)[k]);
                } else {
                    f(r.name, s.*r.member);
                }
            };
            (visit(row), ...);
        },
        fields::kDumped);
}

} // namespace app
