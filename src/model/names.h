#pragma once
// The text form of every state and event, as the headless driver's dump shows them and its
// scripts set them. The game itself compares the enums; only these tables know the words.

#include <optional>
#include <string_view>

#include "model/state.h"

namespace model {

std::string_view nameOf(Heading h);
std::string_view nameOf(CarPlace p);
std::string_view nameOf(Delivery d);
std::string_view nameOf(Phase p);
std::string_view nameOf(Event e);
std::string_view nameOf(DayEnd d);

// The value whose text is `text`, or nothing for a text no value has.
template <typename E> std::optional<E> fromName(std::string_view text);
template <> std::optional<Heading> fromName<Heading>(std::string_view text);
template <> std::optional<CarPlace> fromName<CarPlace>(std::string_view text);
template <> std::optional<Delivery> fromName<Delivery>(std::string_view text);
template <> std::optional<Phase> fromName<Phase>(std::string_view text);
template <> std::optional<Event> fromName<Event>(std::string_view text);
template <> std::optional<DayEnd> fromName<DayEnd>(std::string_view text);

} // namespace model
