#include "web/pacing.h"

#include <gtest/gtest.h>

#include "timers/scheduler.h"

namespace {

constexpr double kStep = timers::kStepMs;

// The page's clock runs the steps the desktop loop would: those due, a millisecond early at
// most, and no more than five behind after a stall.
TEST(WebPacing, RunsTheStepsDueAndCatchesUpFiveAtMost) {
    struct Case {
        const char* what;
        double now; // after the first step was due at 1000 ms
        int steps;
        double nextDue;
    };
    const Case cases[] = {
        {"two milliseconds early", 998, 0, 1000},
        {"within the millisecond early", 999.5, 1, 1000 + kStep},
        {"on time", 1000, 1, 1000 + kStep},
        {"three steps late", 1000 + 3 * kStep, 4, 1000 + 4 * kStep},
        {"a second's stall", 2000, 6, 2000 + kStep},
    };
    for (const Case& c : cases) {
        web::Pacing p{1000};
        EXPECT_EQ(web::stepsDue(p, c.now, kStep), c.steps) << c.what;
        EXPECT_DOUBLE_EQ(p.due, c.nextDue) << c.what;
    }
}

} // namespace
