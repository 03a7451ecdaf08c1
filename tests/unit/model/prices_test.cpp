#include <gtest/gtest.h>

#include "model/prices.h"

namespace {

TEST(WithPrices, NamesBecomeTheTablesAmounts) {
    EXPECT_EQ(model::withPrices("a ${complaint} charge, ${award} earned, ${cover} a bump"),
              "a $15 charge, $100,000 earned, $3 a bump");
    // Anything that names no price is left as it stands.
    EXPECT_EQ(model::withPrices("$XDG_DATA_HOME ${nothing} $5 ${complaint"),
              "$XDG_DATA_HOME ${nothing} $5 ${complaint");
}

} // namespace
