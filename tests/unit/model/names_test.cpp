/*
 * Turns the values of the model's enums into their texts and back, and compares the whole set of
 * texts with the one expected.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/names.h"

namespace {

// Every value of an enum, from the first to `last`, has a text of its own that reads back as it.
template <typename E> void expectRoundTrip(E last, std::set<std::string> expected) {
    std::set<std::string> seen;
    // Relies on the values running from 0 to last without a gap; a value added after last is not
    // visited until the caller names it.
    for (int i = 0; i <= static_cast<int>(last); ++i) {
        const E e = static_cast<E>(i);
        const std::string text(model::nameOf(e));
        EXPECT_TRUE(seen.insert(text).second) << "two values read \"" << text << "\"";
        const auto back = model::fromName<E>(text);
        // Fatal, because back is read on the next line and may hold nothing.
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(*back, e) << text;
    }
    // The spelling is checked here: a misspelt text would still read back as its own value above.
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(model::fromName<E>("no such state").has_value());
}

TEST(Names, EveryStateAndEventHasItsTextAndBack) {
    expectRoundTrip(model::Heading::gone, {"", "right", "leftt", "up", "gone"});
    expectRoundTrip(model::CarPlace::offLot, {"", "onlot", "offlot"});
    expectRoundTrip(model::Delivery::advanceLine,
                    {"", "waiting", "arrive", "depart", "advanceline"});
    expectRoundTrip(model::Phase::bus, {"", "waiting", "showfaces", "erasefaces", "bus"});
    expectRoundTrip(model::Event::noAdjustment, {"", "premium", "parking", "bump", "ticket",
                                                 "toolong", "annoyed", "busfare", "noadj"});
    expectRoundTrip(model::DayEnd::dropped, {"", "left", "dropped"});
}

TEST(Names, TextsAreCaseSensitive) {
    EXPECT_FALSE(model::fromName<model::Heading>("Left").has_value());
    EXPECT_FALSE(model::fromName<model::Heading>("left").has_value()); // the game spells it "leftt"
    EXPECT_FALSE(model::fromName<model::Event>("Parking").has_value());
}

} // namespace
