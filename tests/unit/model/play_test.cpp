// The Play is a plain value: a step of the rules can be held against a copy of what stood
// before, so a test says which fields a rule changed and that it changed nothing else.

#include <gtest/gtest.h>

#include "lot/lot_fixture.h"

namespace {

using lot_testing::dayWorld;
using lot_testing::put;
using timers::TimerId;

TEST(Play, ADriveTickMovesTheSelectedCarAndNothingElse) {
    auto t = dayWorld();
    model::World& w = t->w();
    put(w, 8, 518, w.car(8).top, model::Heading::right);
    lot::selectCar(w, 8);
    lot::pressArrow(w, lot::Arrow::sideways, lot::kRightButton);
    const model::Play before = w.play();

    lot::driveStep(w);

    model::Play expected = before;
    expected.car(8).left = 523;
    expected.state.lastX = before.state.nextX;
    expected.state.lastY = before.state.nextY;
    expected.state.nextX = 523;
    expected.state.nextY = static_cast<int16_t>(before.car(8).top);
    EXPECT_TRUE(w.play() == expected);
    EXPECT_EQ(w.car(8).left, 523);
}

TEST(Play, TheReleaseAfterALotCollisionChargesItAndChangesNothingElse) {
    auto t = dayWorld();
    model::World& w = t->w();
    lot::selectCar(w, 0);
    lot::pressArrow(w, lot::Arrow::sideways, lot::kRightButton);
    for (int k = 0; k < 4; ++k) // into the car at 132
        lot::driveStep(w);
    ASSERT_TRUE(w.state.lotCollision);
    const model::Play before = w.play();

    lot::releaseArrow(w);

    model::Play expected = before;
    expected.timers.setEnabled(TimerId::drive, false);
    expected.timers.setEnabled(TimerId::poses, true);
    expected.state.bumped = false;
    expected.state.lotCollision = false;
    expected.state.lastEvent = model::Event::bump;
    expected.state.collisionCost = 50;
    // Nothing else booked yet today: the beginning balance less the collision.
    expected.state.endingBalance = static_cast<model::Money>(before.state.beginningBalance - 50);
    expected.state.poseFlips = 2;
    expected.state.poseCount = 0;
    expected.control(model::ControlId::uninsuredCollisions).text = "50";
    expected.control(model::ControlId::endingBalance).text =
        "$" + std::to_string(expected.state.endingBalance);
    EXPECT_TRUE(w.play() == expected);
    // A second release charges nothing more.
    const model::Play charged = w.play();
    lot::releaseArrow(w);
    EXPECT_TRUE(w.play() == charged);
}

} // namespace
