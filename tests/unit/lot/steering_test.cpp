#include <gtest/gtest.h>

#include "lot/lot_fixture.h"

namespace {

using lot_testing::dayWorld;
using lot_testing::put;
using timers::TimerId;

TEST(Steering, ClickSelectsTheCarAndEndsTheFaces) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().phase = "showfaces";
    t->s().eventname = "bump";
    render::framecar(w.field, 7);
    put(w, 5, 200, 335, "leftt");

    lot::piccar_Click(w, 5);
    EXPECT_EQ(t->s().phase, "erasefaces");
    EXPECT_EQ(t->s().misctick, 118);
    EXPECT_EQ(t->s().prevcar, 0);
    EXPECT_EQ(t->s().curcar, 5);
    EXPECT_EQ(t->s().lastx, 200);
    EXPECT_EQ(t->s().lasty, 335);
    EXPECT_EQ(t->s().eventname, "noadj");
    EXPECT_FALSE(w.car(7).framed);
    EXPECT_EQ(w.car(5).left, 200) << "selecting never moves the car";

    // Later clicks change no phase, and clicking the selected car again leaves the event alone.
    t->s().phase = "waiting";
    t->s().misctick = 40;
    t->s().eventname = "bump";
    lot::piccar_Click(w, 5);
    EXPECT_EQ(t->s().phase, "waiting");
    EXPECT_EQ(t->s().misctick, 40);
    EXPECT_EQ(t->s().eventname, "bump");
}

struct TurnUpCase {
    int top;
    const char* tag;
    int left;
    bool accepted;
};

TEST(Steering, TurnUpWindowsAtTheirBounds) {
    const TurnUpCase cases[] = {
        {285, "leftt", 277, true},  {285, "leftt", 327, true},  {285, "leftt", 276, false},
        {285, "leftt", 328, false}, {285, "right", 200, true},  {285, "right", 251, true},
        {285, "right", 199, false}, {285, "right", 252, false}, {435, "right", 175, true},
        {435, "right", 276, true},  {435, "right", 174, false}, {435, "right", 277, false},
        {435, "leftt", 254, true},  {435, "leftt", 352, true},  {335, "leftt", 336, false},
        {385, "right", 270, true},  {385, "right", 180, false},
    };
    for (const TurnUpCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.tag << " " << c.left);
        auto t = dayWorld();
        app::World& w = t->w();
        // Car 0 in its row; the other cars stay in their bays, out of the road.
        put(w, 0, c.left, c.top, c.tag);
        lot::imgdirect_MouseDown(w, 1, 1);
        if (c.accepted) {
            EXPECT_EQ(w.car(0).tag, "up");
            EXPECT_EQ(w.car(0).left, 292);
            EXPECT_EQ(w.car(0).top, c.top);
            EXPECT_EQ(w.car(0).width, 63);
            EXPECT_TRUE(t->s().laneinuse);
            EXPECT_EQ(t->s().drivedir, "up");
            EXPECT_EQ(t->s().stepx, 0);
            EXPECT_EQ(t->s().stepy, -3);
            EXPECT_TRUE(app::timerOn(w, TimerId::tmrdrive));
            EXPECT_EQ(t->services.beeps, 0);
        } else {
            EXPECT_EQ(w.car(0).tag, c.tag);
            EXPECT_EQ(w.car(0).left, c.left);
            EXPECT_TRUE(w.car(0).framed);
            EXPECT_EQ(t->services.beeps, 1);
            EXPECT_FALSE(t->s().laneinuse);
            EXPECT_FALSE(app::timerOn(w, TimerId::tmrdrive));
        }
    }
}

struct BlockCase {
    int blockerTop, blockerLeft;
    bool blocks;
};

TEST(Steering, ACarReachingIntoTheRoadBlocksEveryTurnUp) {
    const BlockCase cases[] = {
        {285, 176, false}, {285, 177, true},  {285, 350, true},  {285, 351, false},
        {435, 150, true},  {435, 149, false}, {435, 376, true},  {335, 171, true},
        {385, 365, true},  {385, 366, false}, {300, 250, false}, // no row at top 300
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blockerTop << " " << c.blockerLeft);
        auto t = dayWorld();
        app::World& w = t->w();
        put(w, 0, 230, 285, "right");
        put(w, 9, c.blockerLeft, c.blockerTop, "gone"); // the blocker's tag does not matter
        lot::imgdirect_MouseDown(w, 1, 2);
        EXPECT_EQ(w.car(0).tag, c.blocks ? "right" : "up");
        EXPECT_EQ(w.car(9).framed, c.blocks);
        EXPECT_FALSE(w.car(0).framed);
        EXPECT_EQ(t->services.beeps, c.blocks ? 1 : 0);
    }
}

TEST(Steering, OnlyTheFirstBlockingCarIsMarked) {
    auto t = dayWorld();
    app::World& w = t->w();
    put(w, 0, 230, 285, "right");
    put(w, 3, 200, 435, "right");
    put(w, 6, 200, 385, "right");
    lot::imgdirect_MouseDown(w, 1, 1);
    EXPECT_TRUE(w.car(3).framed);
    EXPECT_FALSE(w.car(6).framed);
    EXPECT_EQ(t->services.beeps, 1);
}

struct RefusedCase {
    const char* name;
    int arrow, button;
    const char* tag;
    int top;
    bool wrongcar, trafbump;
    bool framed;
};

TEST(Steering, RefusedPressesBeepAndChangeNothing) {
    const RefusedCase cases[] = {
        {"delivered car", 0, 1, "gone", 175, false, false, false},
        {"delivered car, up arrow", 1, 1, "gone", 175, false, false, false},
        {"held at the police", 1, 1, "up", 140, true, false, true},
        {"held at the police, sideways", 0, 2, "up", 138, true, false, true},
        {"left on a turned-up car", 0, 1, "up", 300, false, false, true},
        {"right on a turned-up car", 0, 2, "up", 300, false, false, true},
        {"up during a traffic collision", 1, 1, "up", 300, false, true, false},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = dayWorld();
        app::World& w = t->w();
        put(w, 0, c.tag == std::string("gone") ? 475 : 292, c.top, c.tag);
        t->s().wrongcar = c.wrongcar;
        t->s().trafbump = c.trafbump;
        t->s().stepx = 5;
        const app::GameState before = t->s();
        lot::imgdirect_MouseDown(w, c.arrow, c.button);
        EXPECT_EQ(t->services.beeps, 1);
        EXPECT_EQ(w.car(0).framed, c.framed);
        EXPECT_EQ(w.car(0).tag, c.tag);
        EXPECT_FALSE(app::timerOn(w, TimerId::tmrdrive));
        EXPECT_EQ(t->s().drivedir, before.drivedir);
        EXPECT_EQ(t->s().stepx, before.stepx);
        EXPECT_EQ(t->s().laneinuse, before.laneinuse);
    }
}

TEST(Steering, SidewaysPressesSetDirectionTagAndStep) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().laneinuse = true; // another car in the road: the press is still accepted
    lot::imgdirect_MouseDown(w, 0, 1);
    EXPECT_EQ(w.car(0).tag, "leftt");
    EXPECT_EQ(t->s().drivedir, "leftt");
    EXPECT_EQ(t->s().stepx, -5);
    EXPECT_EQ(t->s().stepy, 0);
    EXPECT_TRUE(app::timerOn(w, TimerId::tmrdrive));
    lot::imgdirect_MouseUp(w, 0, 1);
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrdrive));

    lot::imgdirect_MouseDown(w, 0, 2);
    EXPECT_EQ(w.car(0).tag, "right");
    EXPECT_EQ(t->s().drivedir, "right");
    EXPECT_EQ(t->s().stepx, 5);
}

TEST(Steering, MiddleButtonOnTheLeftRightArrowDoesNothing) {
    auto t = dayWorld();
    app::World& w = t->w();
    lot::imgdirect_MouseDown(w, 0, 1);
    lot::imgdirect_MouseUp(w, 0, 1);
    lot::piccar_Click(w, 4);
    lot::imgdirect_MouseDown(w, 0, 4);
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrdrive));
    EXPECT_EQ(w.car(4).tag, "right");
    EXPECT_EQ(t->s().drivedir, "leftt");
    EXPECT_EQ(t->services.beeps, 0);
}

TEST(Steering, UpAgainOnATurnedUpCarSkipsTheWindowButNotTheBlocking) {
    auto t = dayWorld();
    app::World& w = t->w();
    put(w, 0, 292, 250, "up");
    render::Box& car = w.car(0);
    car.left = 300; // wherever it stands, it goes back to the lane
    lot::imgdirect_MouseDown(w, 1, 1);
    EXPECT_EQ(car.left, 292);
    EXPECT_EQ(car.top, 250);
    EXPECT_TRUE(app::timerOn(w, TimerId::tmrdrive));
    lot::imgdirect_MouseUp(w, 1, 1);

    put(w, 7, 200, 435, "right");
    lot::imgdirect_MouseDown(w, 1, 1);
    EXPECT_TRUE(w.car(7).framed);
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrdrive));
}

TEST(Steering, TurningUpRedrawsTheCarExceptWhileItsCustomerIsAboard) {
    auto t = dayWorld();
    app::World& w = t->w();
    put(w, 0, 292, 200, "up");
    w.car(0).image.fill(render::kBlack);
    t->s().delivstate = "depart";
    lot::imgdirect_MouseDown(w, 1, 1);
    EXPECT_EQ(w.car(0).image.at(30, 20), render::kBlack);

    t->s().delivstate = "waiting";
    lot::imgdirect_MouseDown(w, 1, 1);
    EXPECT_EQ(w.car(0).image.at(30, 20), t->sprites.up[0].at(30, 20));
    EXPECT_EQ(w.car(0).image.at(0, 0), t->sprites.backdrop.at(292, 200));
}

TEST(Steering, ReleaseChargesACollisionBetweenCarsOnce) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().bumped = t->s().carbump = true;
    lot::imgdirect_MouseUp(w, 0, 2);
    EXPECT_EQ(t->s().collisioncost, 50);
    EXPECT_FALSE(t->s().bumped);
    EXPECT_FALSE(t->s().carbump);
    lot::imgdirect_MouseUp(w, 0, 2);
    EXPECT_EQ(t->s().collisioncost, 50);
}

TEST(Steering, ReleaseDoesNotChargeAStreetTrafficCollisionAgain) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().bumped = true; // set by the traffic, which booked it already
    t->s().eventname = "noadj";
    lot::imgdirect_MouseUp(w, 1, 1);
    EXPECT_FALSE(t->s().bumped);
    EXPECT_EQ(t->s().collisioncost, 0);
    EXPECT_EQ(t->s().eventname, "noadj");
    EXPECT_TRUE(t->services.sounds.empty());
}

} // namespace
