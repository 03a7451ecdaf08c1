/*
 * Checks how a click selects a car and how pressing or releasing an arrow steers it. A press
 * either starts the drive timer with a direction and a step, or is refused with a beep and, in
 * some cases, a frame round the car that is at fault. Turning up passes two tests: the car must
 * stand within a window set by its row and tag, and no other car may reach into the road. Driving
 * itself is not run here; the tests look at the state a press leaves for the drive tick, and at
 * the collision charge made on release.
 */
#include <gtest/gtest.h>

#include "lot/lot_fixture.h"
#include "render/compose.h"

namespace {

using lot_testing::dayWorld;
using lot_testing::put;
using timers::TimerId;

TEST(Steering, ClickSelectsTheCarAndEndsTheFaces) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().phase = model::Phase::showFaces;
    t->s().lastEvent = model::Event::bump;
    // A frame left by an earlier refusal, on a car other than the one clicked, which the selection
    // has to clear.
    model::frameCar(w, 7);
    put(w, 5, 200, 335, model::Heading::left);

    lot::selectCar(w, 5);
    EXPECT_EQ(t->s().phase, model::Phase::eraseFaces);
    // The counter jumps to 118, close to the end of the faces, so that they go at the next phase
    // tick.
    EXPECT_EQ(t->s().phaseTick, 118);
    EXPECT_EQ(t->s().previousCar, 0);
    EXPECT_EQ(t->s().selectedCar, 5);
    // The car's place is recorded as the last position, so nothing is carried over from the car
    // selected before.
    EXPECT_EQ(t->s().lastX, 200);
    EXPECT_EQ(t->s().lastY, 335);
    EXPECT_EQ(t->s().lastEvent, model::Event::noAdjustment);
    EXPECT_FALSE(w.car(7).framed);
    EXPECT_EQ(w.car(5).left, 200) << "selecting never moves the car";

    // Later clicks change no phase, and clicking the selected car again leaves the event alone.
    t->s().phase = model::Phase::waiting;
    t->s().phaseTick = 40;
    t->s().lastEvent = model::Event::bump;
    lot::selectCar(w, 5);
    EXPECT_EQ(t->s().phase, model::Phase::waiting);
    EXPECT_EQ(t->s().phaseTick, 40);
    EXPECT_EQ(t->s().lastEvent, model::Event::bump);
}

// A car in the row at top, with the given tag and left edge, and whether the up arrow may turn it
// there.
struct TurnUpCase {
    int top;
    model::Heading tag;
    int left;
    bool accepted;
};

TEST(Steering, TurnUpWindowsAtTheirBounds) {
    // The bounds belong to the window. In row 285 a car tagged left may turn from 277 to 327 and
    // one tagged right from 200 to 251; one pixel outside is refused. Row 435 is wider, 175 to 276
    // for a car tagged right.
    const TurnUpCase cases[] = {
        {285, model::Heading::left, 277, true},   {285, model::Heading::left, 327, true},
        {285, model::Heading::left, 276, false},  {285, model::Heading::left, 328, false},
        {285, model::Heading::right, 200, true},  {285, model::Heading::right, 251, true},
        {285, model::Heading::right, 199, false}, {285, model::Heading::right, 252, false},
        {435, model::Heading::right, 175, true},  {435, model::Heading::right, 276, true},
        {435, model::Heading::right, 174, false}, {435, model::Heading::right, 277, false},
        {435, model::Heading::left, 254, true},   {435, model::Heading::left, 352, true},
        {335, model::Heading::left, 336, false},  {385, model::Heading::right, 270, true},
        {385, model::Heading::right, 180, false},
    };
    for (const TurnUpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << model::nameOf(c.tag) << " " << c.left);
        auto t = dayWorld();
        model::World& w = t->w();
        // Car 0 in its row; the other cars stay in their bays, out of the road.
        put(w, 0, c.left, c.top, c.tag);
        lot::pressArrow(w, lot::Arrow::up, 1);
        if (c.accepted) {
            EXPECT_EQ(w.heading(0), model::Heading::up);
            // Wherever it stood in the window, the car is put in the lane at 292 with its upright
            // width of 63 instead of 117. Its top stays, so it leaves from its own row.
            EXPECT_EQ(w.car(0).left, 292);
            EXPECT_EQ(w.car(0).top, c.top);
            EXPECT_EQ(w.car(0).width, 63);
            EXPECT_TRUE(t->s().roadInUse);
            EXPECT_EQ(t->s().direction, model::Heading::up);
            EXPECT_EQ(t->s().stepX, 0);
            EXPECT_EQ(t->s().stepY, -3);
            EXPECT_TRUE(model::timerOn(w, TimerId::drive));
            EXPECT_EQ(t->heard().beeps, 0);
        } else {
            // A refusal leaves tag and place alone and frames the selected car, since its own
            // position is the reason.
            EXPECT_EQ(w.heading(0), c.tag);
            EXPECT_EQ(w.car(0).left, c.left);
            EXPECT_TRUE(w.car(0).framed);
            EXPECT_EQ(t->heard().beeps, 1);
            EXPECT_FALSE(t->s().roadInUse);
            EXPECT_FALSE(model::timerOn(w, TimerId::drive));
        }
    }
}

struct BlockCase {
    int blockerTop, blockerLeft;
    bool blocks;
};

TEST(Steering, ACarReachingIntoTheRoadBlocksEveryTurnUp) {
    // The range that blocks depends on the row: 177 to 350 in row 285, while row 435 already
    // blocks at 150 and still does at 376, and row 385 ends at 365.
    const BlockCase cases[] = {
        {285, 176, false}, {285, 177, true},  {285, 350, true},  {285, 351, false},
        {435, 150, true},  {435, 149, false}, {435, 376, true},  {335, 171, true},
        {385, 365, true},  {385, 366, false}, {300, 250, false}, // no row at top 300
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blockerTop << " " << c.blockerLeft);
        auto t = dayWorld();
        model::World& w = t->w();
        // 230 lies inside the window of 200 to 251, so a refusal can come only from car 9. It also
        // lies in the blocking range of this row, which shows that the turning car does not count
        // itself.
        put(w, 0, 230, 285, model::Heading::right);
        put(w, 9, c.blockerLeft, c.blockerTop,
            model::Heading::gone); // the blocker's tag does not matter
        lot::pressArrow(w, lot::Arrow::up, 2);
        EXPECT_EQ(w.heading(0), c.blocks ? model::Heading::right : model::Heading::up);
        // The frame goes to the car in the way, not to the one being steered.
        EXPECT_EQ(w.car(9).framed, c.blocks);
        EXPECT_FALSE(w.car(0).framed);
        EXPECT_EQ(t->heard().beeps, c.blocks ? 1 : 0);
    }
}

// Cars 3 and 6 both reach into the road, but one press gives one frame and one beep.
TEST(Steering, OnlyTheFirstBlockingCarIsMarked) {
    auto t = dayWorld();
    model::World& w = t->w();
    put(w, 0, 230, 285, model::Heading::right);
    put(w, 3, 200, 435, model::Heading::right);
    put(w, 6, 200, 385, model::Heading::right);
    lot::pressArrow(w, lot::Arrow::up, 1);
    EXPECT_TRUE(w.car(3).framed);
    EXPECT_FALSE(w.car(6).framed);
    EXPECT_EQ(t->heard().beeps, 1);
}

// A press that must be refused: the state before it, and whether the selected car gets a frame as
// well as the beep.
struct RefusedCase {
    const char* name;
    lot::Arrow arrow;
    int button;
    model::Heading tag;
    int top;
    bool wrongCar, trafficCollision;
    bool framed;
};

TEST(Steering, RefusedPressesBeepAndChangeNothing) {
    const RefusedCase cases[] = {
        {"delivered car", lot::Arrow::sideways, 1, model::Heading::gone, 175, false, false, false},
        {"delivered car, up arrow", lot::Arrow::up, 1, model::Heading::gone, 175, false, false,
         false},
        {"held at the police", lot::Arrow::up, 1, model::Heading::up, 140, true, false, true},
        {"held at the police, sideways", lot::Arrow::sideways, 2, model::Heading::up, 138, true,
         false, true},
        {"left on a turned-up car", lot::Arrow::sideways, 1, model::Heading::up, 300, false, false,
         true},
        {"right on a turned-up car", lot::Arrow::sideways, 2, model::Heading::up, 300, false, false,
         true},
        {"up during a traffic collision", lot::Arrow::up, 1, model::Heading::up, 300, false, true,
         false},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = dayWorld();
        model::World& w = t->w();
        // A delivered car stands at 475, off the lane; the others are turned up in the lane at
        // 292.
        put(w, 0, c.tag == model::Heading::gone ? 475 : 292, c.top, c.tag);
        t->s().wrongCar = c.wrongCar;
        t->s().trafficCollision = c.trafficCollision;
        // A step that is not zero, so a refusal that cleared it would be noticed.
        t->s().stepX = 5;
        // Copied after the set-up and before the press, so the comparison shows what the press
        // alone changed.
        const model::GameState before = t->s();
        lot::pressArrow(w, c.arrow, c.button);
        EXPECT_EQ(t->heard().beeps, 1);
        EXPECT_EQ(w.car(0).framed, c.framed);
        EXPECT_EQ(w.heading(0), c.tag);
        EXPECT_FALSE(model::timerOn(w, TimerId::drive));
        EXPECT_EQ(t->s().direction, before.direction);
        EXPECT_EQ(t->s().stepX, before.stepX);
        EXPECT_EQ(t->s().roadInUse, before.roadInUse);
    }
}

TEST(Steering, SidewaysPressesSetDirectionTagAndStep) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().roadInUse = true; // another car in the road: the press is still accepted
    lot::pressArrow(w, lot::Arrow::sideways, 1);
    EXPECT_EQ(w.heading(0), model::Heading::left);
    EXPECT_EQ(t->s().direction, model::Heading::left);
    // Sideways driving goes 5 pixels a tick, with the sign giving the side: button 1 is left,
    // button 2 right.
    EXPECT_EQ(t->s().stepX, -5);
    EXPECT_EQ(t->s().stepY, 0);
    EXPECT_TRUE(model::timerOn(w, TimerId::drive));
    lot::releaseArrow(w);
    EXPECT_FALSE(model::timerOn(w, TimerId::drive));

    lot::pressArrow(w, lot::Arrow::sideways, 2);
    EXPECT_EQ(w.heading(0), model::Heading::right);
    EXPECT_EQ(t->s().direction, model::Heading::right);
    EXPECT_EQ(t->s().stepX, 5);
}

TEST(Steering, MiddleButtonOnTheLeftRightArrowDoesNothing) {
    auto t = dayWorld();
    model::World& w = t->w();
    // Sets the direction to left, so that the later check can tell an untouched direction from one
    // set afresh for car 4, which faces right.
    lot::pressArrow(w, lot::Arrow::sideways, 1);
    lot::releaseArrow(w);
    lot::selectCar(w, 4);
    lot::pressArrow(w, lot::Arrow::sideways, 4);
    EXPECT_FALSE(model::timerOn(w, TimerId::drive));
    EXPECT_EQ(w.heading(4), model::Heading::right);
    EXPECT_EQ(t->s().direction, model::Heading::left);
    // The press is ignored, not refused, so there is no beep either.
    EXPECT_EQ(t->heard().beeps, 0);
}

TEST(Steering, UpAgainOnATurnedUpCarSkipsTheWindowButNotTheBlocking) {
    auto t = dayWorld();
    model::World& w = t->w();
    put(w, 0, 292, 250, model::Heading::up);
    model::Look& car = w.car(0);
    car.left = 300; // wherever it stands, it goes back to the lane
    lot::pressArrow(w, lot::Arrow::up, 1);
    EXPECT_EQ(car.left, 292);
    EXPECT_EQ(car.top, 250);
    EXPECT_TRUE(model::timerOn(w, TimerId::drive));
    // The timer must be off before the second press, or finding it off afterwards would say
    // nothing about the blocking.
    lot::releaseArrow(w);

    put(w, 7, 200, 435, model::Heading::right);
    lot::pressArrow(w, lot::Arrow::up, 1);
    EXPECT_TRUE(w.car(7).framed);
    EXPECT_FALSE(model::timerOn(w, TimerId::drive));
}

TEST(Steering, TurningUpRedrawsTheCarExceptWhileItsCustomerIsAboard) {
    auto t = dayWorld();
    model::World& w = t->w();
    put(w, 0, 292, 200, model::Heading::up);
    // Black marks the old picture: it stays if the press draws nothing and disappears if the car
    // is drawn again.
    render::paint(testing_support::shown(w).carBox(0), {0, 0, 63, 40}, render::kBlack);
    // A departing car carries the customer's head in its picture, which a plain redraw would wipe
    // out.
    t->s().delivery = model::Delivery::depart;
    lot::pressArrow(w, lot::Arrow::up, 1);
    EXPECT_EQ(testing_support::image(w, w.carBox(0)).at(30, 20), render::kBlack);

    t->s().delivery = model::Delivery::waiting;
    lot::pressArrow(w, lot::Arrow::up, 1);
    // The middle shows the upright car and the corner the backdrop behind it, so the redraw covers
    // the whole box and not just the car's shape.
    EXPECT_EQ(testing_support::image(w, w.carBox(0)).at(30, 20), t->sprites.up[0].at(30, 20));
    EXPECT_EQ(testing_support::image(w, w.carBox(0)).at(0, 0), t->sprites.backdrop.at(292, 200));
}

TEST(Steering, ReleaseChargesACollisionBetweenCarsOnce) {
    auto t = dayWorld();
    model::World& w = t->w();
    // Both flags together mean a collision between cars that has not been paid for. The release
    // charges 50 and clears them, so the second release finds nothing to charge.
    t->s().bumped = t->s().lotCollision = true;
    lot::releaseArrow(w);
    EXPECT_EQ(t->s().collisionCost, 50);
    EXPECT_FALSE(t->s().bumped);
    EXPECT_FALSE(t->s().lotCollision);
    lot::releaseArrow(w);
    EXPECT_EQ(t->s().collisionCost, 50);
}

TEST(Steering, ReleaseDoesNotChargeAStreetTrafficCollisionAgain) {
    auto t = dayWorld();
    model::World& w = t->w();
    // With lotCollision down, the release clears the flag but adds no cost, event or sound.
    t->s().bumped = true; // set by the traffic, which booked it already
    t->s().lastEvent = model::Event::noAdjustment;
    lot::releaseArrow(w);
    EXPECT_FALSE(t->s().bumped);
    EXPECT_EQ(t->s().collisionCost, 0);
    EXPECT_EQ(t->s().lastEvent, model::Event::noAdjustment);
    EXPECT_TRUE(t->heard().sounds.empty());
}

} // namespace
