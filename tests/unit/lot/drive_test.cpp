/*
 * Drives cars with the arrows, one tick at a time, and checks where they stop, what is charged and
 * how they are painted. Sideways a step is 5 pixels and can be refused at the lot's edge, by a
 * neighbour, by a car in the road or by a traffic collision. Upwards a step is 3 pixels, past the
 * delivery stop and the police until the car leaves the lot. A bump is noted while driving but
 * charged only by releaseArrow, so tests about costs must release. Most tests set the state fields
 * directly to begin in the middle of a day.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lot/lot_fixture.h"
#include "render/compose.h"

namespace {

using lot_testing::dayWorld;
using lot_testing::hold;
using lot_testing::put;
using timers::TimerId;

// The ticks are chosen so that at most the last one is refused; that is why a framed car goes with
// exactly one beep.
struct EdgeCase {
    int car, left, button, ticks;
    int endLeft;
    bool framed;
};

TEST(Drive, EdgesOfTheLot) {
    const EdgeCase cases[] = {
        {0, 2, 1, 1, 2, true},     // the left column cannot drive left
        {8, 520, 2, 1, 520, true}, // nor the right column right: 525 + 117 > 640
        {8, 518, 2, 1, 523, false}, {8, 518, 2, 2, 523, true}, {4, 132, 1, 3, 117, false},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "car " << c.car << " from " << c.left << " ticks " << c.ticks);
        auto t = dayWorld();
        model::World& w = t->w();
        // Car 0 covers 2 to 119 in the same row, so car 4 at 117 would otherwise be touching it.
        if (c.car == 4) put(w, 0, 2, 900, model::Heading::right); // its neighbour out of the way
        put(w, c.car, c.left, w.car(c.car).top, model::Heading::right);
        lot::selectCar(w, c.car);
        hold(w, lot::Arrow::sideways, c.button, c.ticks);
        EXPECT_EQ(w.car(c.car).left, c.endLeft);
        EXPECT_EQ(w.car(c.car).framed, c.framed);
        EXPECT_EQ(t->heard().beeps, c.framed ? 1 : 0);
        EXPECT_FALSE(t->s().bumped);
    }
}

struct BumpCase {
    int car, button;
    std::vector<int> lefts; // after each tick
};

// A car is 117 wide, so at 17 its right side is at 134, 2 pixels past the neighbour's left of 132,
// and this still passes. The next step, to 22, would overlap by 7 and is refused. From the other
// side, 117 overlaps the edge at 119 by 2, and 112 would overlap by 7.
TEST(Drive, DrivingIntoTheNeighbourIsACollisionChargedOnceAtRelease) {
    const BumpCase cases[] = {
        {0, 2, {7, 12, 17, 17, 17, 17}},        // stands 2 pixels into the car at 132
        {4, 1, {127, 122, 117, 117, 117, 117}}, // stops against the car at 2..119
    };
    for (const BumpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "car " << c.car);
        auto t = dayWorld();
        model::World& w = t->w();
        lot::selectCar(w, c.car);
        lot::pressArrow(w, lot::Arrow::sideways, c.button);
        std::vector<int> lefts;
        // The ticks after the car has stopped keep pushing against the neighbour, which shows that
        // repeated bumps in one press add up to a single charge and one horn.
        for (size_t k = 0; k < c.lefts.size(); ++k) {
            lot::driveStep(w);
            lefts.push_back(w.car(c.car).left);
        }
        EXPECT_EQ(lefts, c.lefts);
        EXPECT_TRUE(t->s().bumped);
        EXPECT_TRUE(t->s().lotCollision);
        // A bump is not an edge refusal: it gives no beep, and its horn sounds on release.
        EXPECT_EQ(t->heard().beeps, 0);
        EXPECT_EQ(t->s().collisionCost, 0) << "nothing is charged before the release";
        lot::releaseArrow(w);
        EXPECT_EQ(t->s().collisionCost, 50);
        EXPECT_EQ(std::count(t->heard().sounds.begin(), t->heard().sounds.end(),
                             services::Sound::bumphorn),
                  1);
    }
}

// Car 1 stands one pixel lower, at 286 against 285. After 20 steps car 0 is at 102 and almost
// covers it on screen, yet the differing tops keep them from colliding.
TEST(Drive, CarsInDifferentRowsNeverCollide) {
    auto t = dayWorld();
    model::World& w = t->w();
    put(w, 4, 2, 900, model::Heading::right); // the neighbour in its own row out of the way
    put(w, 1, 100, 286, model::Heading::right);
    hold(w, lot::Arrow::sideways, 2, 20);
    EXPECT_EQ(w.car(0).left, 102);
    EXPECT_FALSE(t->s().bumped);
}

TEST(Drive, TheCollisionRepaintShowsTheCarWhereItStands) {
    auto t = dayWorld();
    model::World& w = t->w();
    // Stripes in the scene, so that patches taken a step apart differ.
    for (int x = 0; x < 40; x += 2)
        render::paint(w.field.scene, {x, 285, 1, 40}, {200, 0, 0});
    // Three steps reach 17 and the fourth bumps. The stripes lie on even columns and a step is 5,
    // an odd number, so a patch taken one step away has them on the wrong columns.
    hold(w, lot::Arrow::sideways, 2, 4);
    ASSERT_EQ(w.car(0).left, 17);
    ASSERT_TRUE(t->s().bumped);
    // Kept before composeCar paints the expected picture over the same car's image.
    const render::Bitmap shown = testing_support::image(w, w.carBox(0));
    render::composeCar(w.field, w.sprites, 0, render::Layer::scene, 17, 285, render::View::right);
    EXPECT_TRUE(lot_testing::samePixels(shown, testing_support::image(w, w.carBox(0))));
}

TEST(Drive, ACarRefusedAtTheLeftEdgeIsRepaintedWhereItStands) {
    auto t = dayWorld();
    model::World& w = t->w();
    // Car 0 at the left edge, facing left, with a face still posted on it: its first columns
    // show the face's grass. Stripes in the scene make a patch taken a step away differ.
    put(w, 0, 2, 285, model::Heading::left);
    // If the refused step did not repaint the car, this green block would stay and the comparison
    // below would fail.
    render::paint(testing_support::shown(w).carBox(0), {0, 0, 48, 40}, {0, 160, 0});
    for (int x = 0; x < 40; x += 2)
        render::paint(w.field.scene, {x, 285, 1, 40}, {200, 0, 0});
    hold(w, lot::Arrow::sideways, 1, 1);
    ASSERT_EQ(w.car(0).left, 2);
    ASSERT_TRUE(w.car(0).framed);
    const render::Bitmap shown = testing_support::image(w, w.carBox(0));
    render::composeCar(w.field, w.sprites, 0, render::Layer::scene, 2, 285, render::View::left);
    EXPECT_TRUE(lot_testing::samePixels(shown, testing_support::image(w, w.carBox(0))));
}

TEST(Drive, NoSidewaysDrivingWhileACarIsInTheRoad) {
    auto t = dayWorld();
    model::World& w = t->w();
    // The two positions are marker values, so that a refused step that still wrote either of them
    // would be caught.
    t->s().roadInUse = true;
    t->s().nextX = 33;
    t->s().lastX = 44;
    hold(w, lot::Arrow::sideways, 2, 3);
    EXPECT_EQ(w.car(0).left, 2);
    EXPECT_TRUE(w.car(0).framed);
    // Each of the three ticks is refused on its own and beeps again, unlike the single charge for
    // a bump.
    EXPECT_EQ(t->heard().beeps, 3);
    EXPECT_EQ(t->s().lastX, 44);
    EXPECT_EQ(t->s().nextX, 33);
}

TEST(Drive, AStreetTrafficCollisionHoldsEveryCarNotInIt) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().trafficCollision = true;
    // Car 5 is named only as the second car hit and car 0 not at all, so the test shows that both
    // fields are looked at.
    t->s().hitCar1 = 9;
    t->s().hitCar2 = 5;
    hold(w, lot::Arrow::sideways, 2, 1);
    EXPECT_EQ(w.car(0).left, 2);
    EXPECT_TRUE(w.car(0).framed);
    EXPECT_EQ(t->heard().beeps, 1);
    lot::releaseArrow(w);

    lot::selectCar(w, 5);
    hold(w, lot::Arrow::sideways, 2, 1);
    EXPECT_EQ(w.car(5).left, 137);
    EXPECT_FALSE(w.car(5).framed);
}

// The step itself clears the bump that the traffic had booked, so the release finds nothing to
// charge. Without a step in between, this flag would still be set at the release.
TEST(Drive, ADriveStepDropsTheTrafficCollisionFromTheRelease) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().trafficCollision = true;
    t->s().bumped = true; // booked by the traffic when it hit car 0
    t->s().hitCar1 = 0;
    hold(w, lot::Arrow::sideways, 2, 1);
    EXPECT_EQ(w.car(0).left, 7);
    EXPECT_FALSE(t->s().bumped);
    lot::releaseArrow(w);
    EXPECT_EQ(t->s().collisionCost, 0);
}

// A car of the given row standing turned up in the road, selected.
void turnedUp(model::World& w, int top) {
    // Sets the road and the selection directly instead of turning the car with the arrows, so a
    // test can begin at any height.
    put(w, 0, 292, top, model::Heading::up);
    w.state.roadInUse = true;
    w.state.selectedCar = 0;
}

TEST(Drive, TheDeliveryStop) {
    // The car stops at the first top of 242 or less. In steps of 3, 285 passes 243 and stops at
    // 240, while 335 passes 245 and stops at 242. The lowest row needs 65 steps, so with 100 ticks
    // the car is also seen to stay put.
    const int rows[][2] = {{285, 240}, {335, 242}, {385, 241}, {435, 240}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0]);
        auto t = dayWorld();
        model::World& w = t->w();
        turnedUp(w, row[0]);
        // A leftover count, to show that arriving starts it again from 0.
        t->s().deliveryTick = 7;
        hold(w, lot::Arrow::up, 1, 100);
        EXPECT_EQ(w.car(0).top, row[1]);
        EXPECT_EQ(w.car(0).left, 292);
        EXPECT_EQ(t->s().delivery, model::Delivery::arrive);
        EXPECT_EQ(t->s().deliveryTick, 0);
        EXPECT_FALSE(t->s().stopped);
        EXPECT_FALSE(w.car(0).framed);
        EXPECT_EQ(t->heard().beeps, 0);
    }
}

TEST(Drive, AWrongCarIsHeldAtThePolice) {
    // The starts are the delivery stops of the test above. Each car needs 34 steps, 102 pixels, to
    // the first top of 140 or less, and is held there for the other 26 ticks.
    const int stops[][2] = {{240, 138}, {242, 140}, {241, 139}};
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop[0]);
        auto t = dayWorld();
        model::World& w = t->w();
        turnedUp(w, stop[0]);
        t->s().delivery = model::Delivery::depart;
        t->s().wrongCar = true;
        hold(w, lot::Arrow::up, 1, 60);
        EXPECT_EQ(w.car(0).top, stop[1]);
        EXPECT_TRUE(w.car(0).visible);
        EXPECT_EQ(t->s().currentCustomer, 0);
        EXPECT_EQ(t->s().ticketCost, 15) << "one ticket however long the car is held";
        EXPECT_TRUE(w.stage.policeman.visible);

        // Once the policeman has gone the car drives on.
        t->s().wrongCar = false;
        lot::driveStep(w);
        EXPECT_EQ(w.car(0).top, stop[1] - 3);
    }
}

TEST(Drive, TheDepartingCarShrinksAndLeavesTheLot) {
    auto t = dayWorld();
    model::World& w = t->w();
    turnedUp(w, 240);
    t->s().delivery = model::Delivery::depart;
    // The owner and the customer at the head of the line differ on purpose: customer 3's car is
    // marked off the lot, while the line moves on from customer 0.
    t->s().ownedCar[3] = 0; // customer 3 owns the car customer 0 drives off
    t->s().ownedCar[0] = 3;
    lot::pressArrow(w, lot::Arrow::up, 1);
    int shrinking = 0, lastTop = 0;
    while (w.car(0).visible) {
        const double before = t->s().departScaleX;
        // Taken before the step, because the step that removes the car also moves it to its
        // resting place at 475, 175.
        lastTop = w.car(0).top;
        lot::driveStep(w);
        if (t->s().departScaleX < before) ++shrinking;
        ASSERT_LT(shrinking, 100);
    }
    // From 240 to 126 is 114 pixels, or 38 steps of 3, each taking 0.02 off the scale: 1 - 0.76 =
    // 0.24. The next step would go above 126 and removes the car without shrinking it. Repeated
    // subtraction is inexact, hence EXPECT_NEAR.
    EXPECT_EQ(shrinking, 38);
    EXPECT_NEAR(t->s().departScaleX, 0.24, 1e-9);
    EXPECT_NEAR(t->s().departScaleY, 0.24, 1e-9);
    EXPECT_EQ(t->s().departShift, 19);
    EXPECT_EQ(lastTop, 126);

    EXPECT_EQ(w.car(0).left, 475);
    EXPECT_EQ(w.car(0).top, 175);
    EXPECT_EQ(w.heading(0), model::Heading::gone);
    EXPECT_FALSE(t->s().roadInUse);
    EXPECT_EQ(w.ownCar(3), model::CarPlace::offLot);
    EXPECT_EQ(w.ownCar(0), model::CarPlace::onLot);
    EXPECT_EQ(t->s().currentCustomer, 1);
    EXPECT_EQ(t->s().delivery, model::Delivery::advanceLine);
    EXPECT_TRUE(model::timerOn(w, TimerId::streetTraffic));
    EXPECT_EQ(t->s().parkingIncome, 20);

    // Holding on after the car has gone changes nothing.
    lot::driveStep(w);
    EXPECT_EQ(w.car(0).top, 175);
    EXPECT_EQ(t->s().currentCustomer, 1);
    EXPECT_EQ(t->s().delivery, model::Delivery::advanceLine);
    EXPECT_EQ(t->s().parkingIncome, 20);
}

TEST(Drive, TheDepartingCarIsDrawnSmallerAndShifted) {
    auto t = dayWorld();
    model::World& w = t->w();
    turnedUp(w, 240);
    t->s().delivery = model::Delivery::depart;
    // One step takes the scale from 0.52 to 0.50, the shift from 9 to 10 and the top from 240 to
    // 237, which are the numbers the pixels below rely on.
    t->s().departScaleX = t->s().departScaleY = 0.52;
    t->s().departShift = 9;
    hold(w, lot::Arrow::up, 1, 1);
    // The 61-pixel rear view is drawn at half size from x 10: nothing of it left of the shift.
    const render::Bitmap car = testing_support::image(w, w.carBox(0));
    EXPECT_EQ(car.at(9, 10), t->sprites.backdrop.at(292 + 9, 237 + 10));
    // Drawn at half size from x 10, column 20 shows source column (20 - 10) x 2 = 20 and row 10
    // shows source row 20. The picture ends near x 40, so column 50 is backdrop again.
    EXPECT_EQ(car.at(20, 10), t->sprites.up[0].at(20, 20));
    EXPECT_EQ(car.at(50, 30), t->sprites.backdrop.at(292 + 50, 237 + 30));
}

TEST(Drive, TheLastCarOfTheDayEarnsItsParkingAndEndsTheDay) {
    auto t = dayWorld();
    model::World& w = t->w();
    // The first step reaches 127 and the second would reach 124, so the car leaves on the second
    // of the five ticks; the rest must change nothing.
    turnedUp(w, 130);
    t->s().delivery = model::Delivery::depart;
    t->s().currentCustomer = 11;
    hold(w, lot::Arrow::up, 1, 5);
    // Customers count from 0, so 11 is the last. Delivery goes back to waiting instead of
    // advancing the line, and the street traffic stops.
    EXPECT_EQ(t->s().currentCustomer, 12);
    EXPECT_EQ(t->s().delivery, model::Delivery::waiting);
    EXPECT_EQ(t->s().parkingIncome, 20);
    EXPECT_FALSE(model::timerOn(w, TimerId::drive));
    EXPECT_EQ(t->s().phase, model::Phase::bus);
    EXPECT_FALSE(model::timerOn(w, TimerId::streetTraffic));
}

TEST(Drive, ACarLeavingAfterTheLineIsDoneEarnsNothing) {
    auto t = dayWorld();
    model::World& w = t->w();
    // One step from 127 is enough to leave the lot, which suits a press that drives a single tick.
    turnedUp(w, 127);
    t->s().delivery = model::Delivery::depart;
    t->s().currentCustomer = 12;   // a second car turned up before the bus started
    hold(w, lot::Arrow::up, 1, 1); // the day has ended: each press drives one tick
    // The count still goes up past 12, so code that indexes by currentCustomer must allow for
    // values beyond the last customer.
    EXPECT_EQ(t->s().currentCustomer, 13);
    EXPECT_EQ(t->s().parkingIncome, 0);
    EXPECT_EQ(w.heading(0), model::Heading::gone);
}

} // namespace
