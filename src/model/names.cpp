/*
 * Translates the game's enum values to fixed words and back, with one table per enum serving both
 * directions. nameOf uses the value as an index, while fromName searches the same table and turns
 * the position found into the value. Row order must therefore match enum order, or both directions
 * go wrong together.
 */
#include "model/names.h"

#include <array>
#include <cstddef>

namespace model {

namespace {

// One row per value, in the order of the enum; the words are the game's own ("leftt" with
// two t's).
constexpr std::array<std::string_view, 5> kHeadings{"", "right", "leftt", "up", "gone"};
constexpr std::array<std::string_view, 3> kCarPlaces{"", "onlot", "offlot"};
constexpr std::array<std::string_view, 5> kDeliveries{"", "waiting", "arrive", "depart",
                                                      "advanceline"};
constexpr std::array<std::string_view, 5> kPhases{"", "waiting", "showfaces", "erasefaces", "bus"};
constexpr std::array<std::string_view, 9> kEvents{"",        "premium", "parking", "bump", "ticket",
                                                  "toolong", "annoyed", "busfare", "noadj"};
constexpr std::array<std::string_view, 3> kDayEnds{"", "left", "dropped"};

// These tie each table's length to the last enum value named here. They check the count, not the
// order of the words, and a value added after the last one needs its name put here.
static_assert(kHeadings.size() == static_cast<size_t>(Heading::gone) + 1);
static_assert(kCarPlaces.size() == static_cast<size_t>(CarPlace::offLot) + 1);
static_assert(kDeliveries.size() == static_cast<size_t>(Delivery::advanceLine) + 1);
static_assert(kPhases.size() == static_cast<size_t>(Phase::bus) + 1);
static_assert(kEvents.size() == static_cast<size_t>(Event::noAdjustment) + 1);
static_assert(kDayEnds.size() == static_cast<size_t>(DayEnd::dropped) + 1);

// Matches the whole word, case included, and yields no value for an unknown one. E must be given,
// since words recur: "waiting" is both a Delivery and a Phase.
template <typename E, size_t N>
std::optional<E> find(const std::array<std::string_view, N>& table, std::string_view text) {
    for (size_t i = 0; i < N; ++i)
        if (table[i] == text) return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

// The index is unchecked, so h must be a declared value. The view points to a literal and never
// expires.
std::string_view nameOf(Heading h) {
    return kHeadings[static_cast<size_t>(h)];
}
std::string_view nameOf(CarPlace p) {
    return kCarPlaces[static_cast<size_t>(p)];
}
std::string_view nameOf(Delivery d) {
    return kDeliveries[static_cast<size_t>(d)];
}
std::string_view nameOf(Phase p) {
    return kPhases[static_cast<size_t>(p)];
}
std::string_view nameOf(Event e) {
    return kEvents[static_cast<size_t>(e)];
}
std::string_view nameOf(DayEnd d) {
    return kDayEnds[static_cast<size_t>(d)];
}

template <> std::optional<Heading> fromName<Heading>(std::string_view text) {
    return find<Heading>(kHeadings, text);
}
template <> std::optional<CarPlace> fromName<CarPlace>(std::string_view text) {
    return find<CarPlace>(kCarPlaces, text);
}
template <> std::optional<Delivery> fromName<Delivery>(std::string_view text) {
    return find<Delivery>(kDeliveries, text);
}
template <> std::optional<Phase> fromName<Phase>(std::string_view text) {
    return find<Phase>(kPhases, text);
}
// For example, "bump" is found at position 3 and becomes the Event with value 3.
template <> std::optional<Event> fromName<Event>(std::string_view text) {
    return find<Event>(kEvents, text);
}
template <> std::optional<DayEnd> fromName<DayEnd>(std::string_view text) {
    return find<DayEnd>(kDayEnds, text);
}

} // namespace model
