/*
 * Calls the delivery, wait clock, pose and customer click handlers directly on a ready-laid
 * business day and checks the state, the sounds and sample pixels they leave. No timer fires by
 * itself here: a test sets the delivery stage, the tick or the current customer it needs and then
 * makes one call per firing. Customers keep their index while their left positions move round
 * twelve places, so index and place drift apart as the line advances. Costs are running totals, 15
 * for a complaint and 10 for a bus fare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "lot/line.h"
#include "lot/lot_fixture.h"
#include "render/compose.h"

namespace {

using lot_testing::dayWorld;
using timers::TimerId;

int count(const std::vector<services::Sound>& sounds, services::Sound s) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), s));
}

// Ordered by customer index, not by place in the line, so an advance shows up as the values moving
// along by one entry.
std::array<int, 12> lefts(model::World& w) {
    std::array<int, 12> out{};
    for (int i = 0; i < 12; ++i)
        out[i] = w.customer(i).left;
    return out;
}

TEST(Line, PickUpAtTheThirdDeliveryTick) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().selectedCar = 4; // customer 0 owns car 0: this is a wrong car
    t->s().delivery = model::Delivery::arrive;
    t->s().deliveryTick = 0;
    // Leftovers of an earlier departure: the 1, 1 and 0 checked further down prove that the
    // pick-up resets them.
    t->s().departScaleX = t->s().departScaleY = 0.3;
    t->s().departShift = 12;

    // The wrong car is noticed at the first tick, two ticks before the pick-up.
    lot::deliveryStep(w);
    EXPECT_TRUE(t->s().wrongCar);
    lot::deliveryStep(w);
    EXPECT_EQ(t->s().delivery, model::Delivery::arrive);
    EXPECT_TRUE(w.customer(0).visible);

    lot::deliveryStep(w);
    EXPECT_EQ(t->s().delivery, model::Delivery::depart);
    // The customer is hidden where he stood, at 246. Closing the gap belongs to the later
    // advanceLine stage.
    EXPECT_FALSE(w.customer(0).visible);
    EXPECT_EQ(w.customer(0).left, 246);
    EXPECT_TRUE(t->s().customerAboard);
    EXPECT_EQ(t->s().departScaleX, 1);
    EXPECT_EQ(t->s().departScaleY, 1);
    EXPECT_EQ(t->s().departShift, 0);
    // The customer's head sits in the top-left corner of the car, shrunk to 15 by 15.
    EXPECT_EQ(
        testing_support::image(w, w.carBox(4)).at(7, 7),
        testing_support::picture(w, testing_support::shown(w).customerBox(0).base).at(18, 18));

    lot::deliveryStep(w);
    EXPECT_EQ(t->s().delivery, model::Delivery::depart);
}

// Car 0 is selected and belongs to customer 0, so the same three ticks reach depart with the flag
// still down.
TEST(Line, TheRightCarSetsNoWrongCarFlag) {
    auto t = dayWorld();
    t->s().delivery = model::Delivery::arrive;
    for (int k = 0; k < 3; ++k)
        lot::deliveryStep(t->w());
    EXPECT_FALSE(t->s().wrongCar);
    EXPECT_EQ(t->s().delivery, model::Delivery::depart);
}

// The counter takes the values 0 to 100, so a round is 101 ticks, and it runs even while the
// delivery stage is waiting.
TEST(Line, TheDeliveryTickCounterWrapsAfter100) {
    auto t = dayWorld();
    t->s().deliveryTick = 100;
    lot::deliveryStep(t->w());
    EXPECT_EQ(t->s().deliveryTick, 0);
}

TEST(Line, TheLineAdvancesAsARing) {
    auto t = dayWorld();
    model::World& w = t->w();
    // The state as after a delivery: customer 0 hidden, customer 1 next. One step then moves
    // customer 1 from 197 to 246, customer 6 from 592 to 1 and customer 11 from 352 to 400, while
    // customer 0 stays at 246.
    w.customer(0).visible = false;
    t->s().currentCustomer = 1;
    t->s().delivery = model::Delivery::advanceLine;
    // Values left by the customer before, which the next one must not inherit.
    t->s().customerAboard = true;
    t->s().waitSeconds = 33;
    t->s().poseSheet = 2;
    lot::deliveryStep(w);
    const std::array<int, 12> expected{246, 246, 197, 148, 99, 50, 1, 592, 544, 496, 448, 400};
    EXPECT_EQ(lefts(w), expected);
    EXPECT_EQ(t->s().delivery, model::Delivery::waiting);
    EXPECT_EQ(t->s().poseSheet, 1);
    EXPECT_FALSE(t->s().customerAboard);
    EXPECT_EQ(t->s().waitSeconds, 0);
    EXPECT_TRUE(model::timerOn(w, TimerId::waitClock));
    EXPECT_EQ(t->s().busFareCost, 0);
    // Every figure is drawn at its new place.
    EXPECT_EQ(testing_support::picture(w, testing_support::shown(w).customerBox(11).base).at(0, 0),
              t->sprites.backdrop.at(400, 153));
}

TEST(Line, SkippedCustomersInARowEachPayABusFare) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().currentCustomer = 1;
    t->s().delivery = model::Delivery::advanceLine;
    w.ownCar(1) = model::CarPlace::offLot;
    w.ownCar(2) = model::CarPlace::offLot;
    // One call works through the whole run of skips. A skipped customer goes to the back at 352
    // and moves up with the later advances: customer 1 by two places to 448, customer 2 by one to
    // 400, while customer 3 ends at the head.
    lot::deliveryStep(w);
    EXPECT_EQ(t->s().currentCustomer, 3);
    EXPECT_EQ(t->s().busFareCost, 20);
    EXPECT_EQ(count(t->heard().sounds, services::Sound::cartaken), 2);
    // Three advances with a skip after each of the first two.
    const std::array<int, 12> expected{246, 448, 400, 246, 197, 148, 99, 50, 1, 592, 544, 496};
    EXPECT_EQ(lefts(w), expected);
    // Skipped customers stay in sight, because the bus still has to collect them at the day's end.
    EXPECT_TRUE(w.customer(1).visible);
    EXPECT_EQ(t->s().delivery, model::Delivery::waiting);
    EXPECT_TRUE(model::timerOn(w, TimerId::waitClock));
}

TEST(Line, SkippingTheLastCustomerEndsTheDay) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().currentCustomer = 11;
    t->s().delivery = model::Delivery::advanceLine;
    w.ownCar(11) = model::CarPlace::offLot;
    // Switched on first, so that finding them off afterwards shows that the end of the day stopped
    // them.
    model::setTimer(w, TimerId::delivery, true);
    model::setTimer(w, TimerId::streetTraffic, true);
    lot::deliveryStep(w);
    // 12 is one past the last customer's index, so a later step has to test for it before looking
    // a customer up.
    EXPECT_EQ(t->s().currentCustomer, 12);
    EXPECT_EQ(t->s().busFareCost, 10);
    EXPECT_EQ(w.customer(11).left, 352);
    EXPECT_EQ(t->s().delivery, model::Delivery::waiting);
    EXPECT_EQ(t->s().phase, model::Phase::bus);
    EXPECT_FALSE(model::timerOn(w, TimerId::delivery));
    EXPECT_FALSE(model::timerOn(w, TimerId::streetTraffic));

    // Past the last customer the tick has nobody left to serve.
    t->s().delivery = model::Delivery::arrive;
    lot::deliveryStep(w);
    EXPECT_EQ(t->s().delivery, model::Delivery::arrive);
}

TEST(Line, TheWaitClockComplainsAtQuarterPastAndWrapsAtTwoMinutes) {
    auto t = dayWorld();
    model::World& w = t->w();
    std::vector<int> complaints;
    std::vector<std::pair<int, std::string>> labels;
    int before = 0;
    for (int sec = 1; sec <= 260; ++sec) {
        lot::waitClockStep(w);
        const int now = count(t->heard().sounds, services::Sound::toolong);
        // The sound count is a running total, so a rise over the previous second dates the
        // complaint.
        if (now > before) complaints.push_back(sec);
        before = now;
        if (sec == 7 || sec == 75 || sec == 119 || sec == 120 || sec == 135)
            labels.emplace_back(sec, w.control(model::ControlId::waitClock).text);
    }
    // The seconds go back to 0 at 120, so the mark at 15 comes round again at 120 + 15 = 135 and
    // 240 + 15 = 255. Three complaints at 15 make 45.
    EXPECT_EQ(complaints, (std::vector<int>{15, 135, 255}));
    EXPECT_EQ(t->s().complaintCost, 45);
    const std::vector<std::pair<int, std::string>> expected{
        {7, "0:07"}, {75, "1:15"}, {119, "1:59"}, {120, "0:00"}, {135, "0:15"}};
    EXPECT_EQ(labels, expected);
}

TEST(Line, NoComplaintOnceTheCustomerIsInTheCar) {
    auto t = dayWorld();
    t->s().customerAboard = true;
    // Twenty seconds go past the mark at 15, where a customer still waiting would complain. The
    // clock itself keeps counting.
    for (int sec = 0; sec < 20; ++sec)
        lot::waitClockStep(t->w());
    EXPECT_EQ(t->s().complaintCost, 0);
    EXPECT_EQ(t->s().waitSeconds, 20);
}

// A limit of n takes n + 1 calls: n flips, then one that puts sheet 1 back, clears the count and
// stops the timer. With limit 2 that gives 2, 1 and again 1.
TEST(Line, PoseFlipsAlternateTheSheetsAndStop) {
    const struct {
        int limit;
        std::vector<int> sheets;
    } cases[] = {{7, {2, 1, 2, 1, 2, 1, 2, 1}}, {2, {2, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        auto t = dayWorld();
        model::World& w = t->w();
        t->s().poseFlips = static_cast<int16_t>(c.limit);
        t->s().poseCount = 0;
        model::setTimer(w, TimerId::poses, true);
        std::vector<int> sheets;
        while (model::timerOn(w, TimerId::poses)) {
            lot::flipPoses(w);
            sheets.push_back(t->s().poseSheet);
            // Ends the loop if the timer is never switched off.
            ASSERT_LT(sheets.size(), 20u);
        }
        EXPECT_EQ(sheets, c.sheets);
        EXPECT_EQ(t->s().poseCount, 0);
    }
}

TEST(Line, PoseFlipsDuringALineAdvanceCountButDrawNothing) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().poseFlips = 2;
    t->s().delivery = model::Delivery::advanceLine;
    // Black stands in for the figure, so a redraw of any kind would show at the corner.
    render::paint(testing_support::shown(w).customerBox(4), {0, 0, 48, 123}, render::kBlack);
    lot::flipPoses(w);
    EXPECT_EQ(t->s().poseCount, 1);
    EXPECT_EQ(t->s().poseSheet, 1);
    EXPECT_EQ(testing_support::image(w, w.customerBox(4)).at(0, 0), render::kBlack);
}

TEST(Line, ACustomerClickIsChargedEachTimeAndShowsTheCarUntilTheNextRedraw) {
    auto t = dayWorld();
    model::World& w = t->w();
    // Customer 2 gets car 9, so a hint looked up by customer index instead of by owned car would
    // show the wrong picture.
    t->s().ownedCar[2] = 9;
    lot::askCustomer(w, 2);
    lot::askCustomer(w, 2);
    EXPECT_EQ(t->s().complaintCost, 30);
    EXPECT_EQ(count(t->heard().sounds, services::Sound::annoyance), 2);
    // The hint is car 9's right view, shrunk into the band 60..80 of the figure.
    EXPECT_EQ(testing_support::image(w, w.customerBox(2)).at(24, 70),
              t->sprites.right[9].at(58, 20));
    // The sample above is the middle of the hint: column 24 of 48 comes from 24 × 117 / 48 = 58,
    // and row 70, 10 down a band of 20, from 10 × 40 / 20 = 20. The band's corner is white, not
    // backdrop.
    EXPECT_EQ(testing_support::image(w, w.customerBox(2)).at(0, 60), render::kWhite);

    t->s().poseFlips = 2;
    lot::flipPoses(w);
    EXPECT_TRUE(lot_testing::samePixels(
        testing_support::image(w, w.customerBox(2)),
        testing_support::picture(w, testing_support::shown(w).customerBox(2).base)));
    EXPECT_NE(testing_support::image(w, w.customerBox(2)).at(24, 70),
              t->sprites.right[9].at(58, 20));
}

} // namespace
