// The statistics titles are kept once, as eight rows; the panel's caption is built from them and
// must be the game's caption to the byte, blanks included, or the titles leave their rows.

#include <gtest/gtest.h>

#include "app/layout.h"

namespace {

TEST(Layout, TheStatisticsCaptionIsBuiltFromItsRowsByteForByte) {
    EXPECT_EQ(model::statsTitles(),
              "Beginning Balance     Insurance Coverage Parking Income          Collisions - "
              "Uninsured Tickets - No Registration   Customer Bus Fares           Customer "
              "Complaints        Ending Balance");
}

} // namespace
