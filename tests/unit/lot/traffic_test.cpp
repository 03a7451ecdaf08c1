/*
 * Checks how the traffic car on the street moves, scales, warns, collides and starts again, by
 * calling lot::streetTrafficStep and lot::watchTrafficResume by hand on a world from dayWorld. The
 * tests write trafficY, trafficX and the two scale factors straight into the state, so a tick can
 * be tried in the middle of a pass without driving there. Where trafficCollision is set
 * beforehand, the tick leaves out the motion and tests only for cars in the way. Results are read
 * back from the state, the timers, the sounds heard and the painted pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lot/lot_fixture.h"
#include "lot/traffic.h"
#include "render/compose.h"

namespace {

using lot_testing::dayWorld;
using lot_testing::put;
using timers::TimerId;

// The cast turns the signed difference type of std::count into an int, so callers can compare it
// with plain int literals.
int count(const std::vector<services::Sound>& sounds, services::Sound s) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), s));
}

TEST(Traffic, TheFirstTickOfTheDayEndsAPassAtOnce) {
    auto t = dayWorld();
    model::World& w = t->w();
    // The queued random number picks the car for the next pass: 0.99 of 12 cars is 11.88, cut down
    // to index 11, the highest one.
    t->services.queued = {0.99};
    model::setTimer(w, TimerId::streetTraffic, true);
    lot::streetTrafficStep(w);
    EXPECT_EQ(t->s().trafficY, 230);
    EXPECT_EQ(t->s().trafficX, 347);
    EXPECT_DOUBLE_EQ(t->s().trafficScaleX, 0.06);
    EXPECT_DOUBLE_EQ(t->s().trafficScaleY, 0.06);
    EXPECT_EQ(t->s().trafficCar, 11);
    // The wait between passes is nothing but the timer's interval: 5000 after a pass has ended, 1
    // while the car is moving.
    EXPECT_EQ(w.timers.interval(TimerId::streetTraffic), 5000);
    // A tiny front view at the horizon, in the scene and on the field.
    EXPECT_EQ(testing_support::image(w, w.field.scene).at(348, 231),
              t->sprites.down[11].at(20, 20));
    EXPECT_EQ(testing_support::image(w, w.field.playField).at(348, 231),
              t->sprites.down[11].at(20, 20));
}

TEST(Traffic, APassDownTheEmptyRoad) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().trafficY = 230;
    t->s().trafficX = 347;
    t->s().trafficScaleX = t->s().trafficScaleY = 0.06;
    std::vector<int> ys, xs;
    std::vector<double> scales;
    // Each tick adds 3 to trafficY, so tick 83 reaches 230 + 83 * 3 = 479. The next would be 482,
    // and the pass ends there with the position back at 230.
    for (int k = 0; k < 84; ++k) {
        lot::streetTrafficStep(w);
        ys.push_back(t->s().trafficY);
        xs.push_back(t->s().trafficX);
        scales.push_back(t->s().trafficScaleX);
        if (k < 83) {
            ASSERT_EQ(w.timers.interval(TimerId::streetTraffic), 1) << k;
        }
    }
    EXPECT_EQ(ys[0], 233);
    EXPECT_EQ(ys[82], 479);
    EXPECT_EQ(ys[83], 230) << "the 84th tick ends the pass";
    EXPECT_EQ(w.timers.interval(TimerId::streetTraffic), 5000);
    // The car drifts 6 to the left on each of the first ten ticks, from 347 down to 287, then is
    // set to 291 on the eleventh and keeps that column.
    EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 11),
              (std::vector<int>{341, 335, 329, 323, 317, 311, 305, 299, 293, 287, 291}));
    EXPECT_EQ(xs[40], 291);
    // The factor grows by 0.06 a tick from 0.06: after 15 ticks it is 0.96, after 16 it is 1.02,
    // where it stays. The sums are floating point, hence the tolerance.
    EXPECT_NEAR(scales[14], 0.96, 1e-9);
    EXPECT_NEAR(scales[15], 1.02, 1e-9);
    EXPECT_NEAR(scales[82], 1.02, 1e-9);
    EXPECT_TRUE(t->heard().sounds.empty());
    EXPECT_EQ(t->s().collisionCost, 0);
}

TEST(Traffic, KeepsAwayFromACarInTheRoad) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().roadInUse = true;
    put(w, 0, 292, 335, model::Heading::up); // below the traffic car: it turns back and dwindles
    t->s().trafficY = 290;
    t->s().trafficX = 300;
    t->s().trafficScaleX = t->s().trafficScaleY = 1.02;
    // Backing away takes 5 off trafficY each tick, from 290 to 285 and then 280, while trafficX
    // snaps to 291. The factor starts to drop only on the second of these ticks, by 0.04.
    lot::streetTrafficStep(w);
    EXPECT_EQ(t->s().trafficY, 285);
    EXPECT_EQ(t->s().trafficX, 291);
    EXPECT_NEAR(t->s().trafficScaleX, 1.02, 1e-9) << "no shrinking at 285";
    lot::streetTrafficStep(w);
    EXPECT_EQ(t->s().trafficY, 280);
    EXPECT_NEAR(t->s().trafficScaleX, 0.98, 1e-9);
    // The rear view, scaled, in the scene.
    EXPECT_EQ(testing_support::image(w, w.field.scene).at(291 + 30, 280 + 20),
              t->sprites.up[0].at(30, 20));

    // While that car stays below the horizon every new pass ends on its first moving tick.
    t->s().trafficY = 232;
    // From 232 a step back of 5 would give 227, above the horizon row 230, so the pass ends at
    // once with the long interval. The tick after it starts at 230 and ends the same way.
    lot::streetTrafficStep(w);
    EXPECT_EQ(t->s().trafficY, 230);
    EXPECT_EQ(w.timers.interval(TimerId::streetTraffic), 5000);
    lot::streetTrafficStep(w);
    EXPECT_EQ(t->s().trafficY, 230);
}

TEST(Traffic, DrivesOnDownPastACarAboveIt) {
    auto t = dayWorld();
    model::World& w = t->w();
    t->s().roadInUse = true;
    put(w, 0, 292, 250, model::Heading::up);
    t->s().trafficY = 300;
    t->s().trafficX = 291;
    t->s().trafficScaleX = t->s().trafficScaleY = 0.3;
    // With a car in the road but above it, the traffic car moves down by 5 instead of the 3 of an
    // empty road, and its factor is left alone.
    lot::streetTrafficStep(w);
    EXPECT_EQ(t->s().trafficY, 305);
    EXPECT_NEAR(t->s().trafficScaleX, 0.3, 1e-9);
    // Drawn from the front at full size whatever its factors.
    EXPECT_EQ(testing_support::image(w, w.field.scene).at(291 + 50, 305 + 30),
              t->sprites.down[0].at(50, 30));
}

struct BandCase {
    int carLeft, carTop, trafficY;
    bool pleaseWait, hit;
};

TEST(Traffic, PleaseWaitAndCollisionBands) {
    // With the factor at 1.02 the please-wait band begins 20.4 below the car's top and the
    // collision band 5.1 above it.
    const BandCase cases[] = {
        {200, 285, 305, false, false}, {200, 285, 306, true, false},  {200, 285, 325, true, false},
        {200, 285, 326, false, false}, {200, 285, 279, false, false}, {200, 285, 280, false, true},
        {200, 285, 290, false, true},  {200, 285, 291, false, false}, {341, 285, 310, false, false},
        {350, 285, 285, false, true},  {351, 285, 285, false, false}, {176, 285, 285, false, false},
        {177, 285, 310, true, false},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carLeft << " " << c.carTop << " " << c.trafficY);
        auto t = dayWorld();
        model::World& w = t->w();
        put(w, 5, c.carLeft, c.carTop, model::Heading::left);
        t->s().trafficY = static_cast<int16_t>(c.trafficY);
        t->s().trafficScaleX = t->s().trafficScaleY = 1.02;
        t->s().trafficCollision =
            true; // skips the motion, so the bands are tested where we put them
        model::setTimer(w, TimerId::streetTraffic, true);
        model::setTimer(w, TimerId::drive, true);
        lot::streetTrafficStep(w);
        EXPECT_EQ(count(t->heard().sounds, services::Sound::pleasewait), c.pleaseWait ? 1 : 0);
        // The two outcomes stop different timers: please-wait halts the player's driving and lets
        // the traffic run, a collision halts the traffic and leaves driving on, so the player can
        // clear the road.
        EXPECT_EQ(model::timerOn(w, TimerId::drive), !c.pleaseWait);
        EXPECT_EQ(t->s().trafficCollision, c.hit);
        EXPECT_EQ(t->s().bumped, c.hit);
        EXPECT_EQ(model::timerOn(w, TimerId::streetTraffic), !c.hit);
        EXPECT_EQ(t->s().hitCar1, c.hit ? 5 : -1);
        EXPECT_EQ(t->s().collisionCost, c.hit ? 50 : 0) << "charged at once";
    }
}

TEST(Traffic, EveryCarHitInOneTickIsCharged) {
    auto t = dayWorld();
    model::World& w = t->w();
    put(w, 1, 180, 285, model::Heading::right);
    put(w, 4, 250, 285, model::Heading::left);
    put(w, 8, 340, 285, model::Heading::right);
    // A covered bump uses up 3 of the coverage. The first hit takes 4 down to 1, which is too
    // little for the next, so the other two cost 50 each and the total is 100.
    t->s().coverage = 4;
    t->s().trafficY = 284;
    t->s().trafficScaleX = t->s().trafficScaleY = 1.02;
    t->s().trafficCollision = true;
    lot::streetTrafficStep(w);
    EXPECT_EQ(t->s().hitCount, 3);
    EXPECT_EQ(t->s().hitCar1, 1);
    EXPECT_EQ(t->s().hitCar2, 8) << "a third car overwrites the second";
    EXPECT_EQ(t->s().coverage, 1);
    EXPECT_EQ(t->s().collisionCost, 100);
    EXPECT_EQ(count(t->heard().sounds, services::Sound::bumphorn), 3);
}

TEST(Traffic, OnlySidewaysCarsInTheRoadBandAreRedrawn) {
    auto t = dayWorld();
    model::World& w = t->w();
    put(w, 1, 200, 335, model::Heading::left);
    put(w, 2, 292, 385, model::Heading::up);
    put(w, 5, 176, 335, model::Heading::right);
    // Blackening the three car boxes first makes a redraw visible: a box that is still black
    // afterwards was not touched by the tick.
    for (int i : {1, 2, 5})
        render::paint(testing_support::shown(w).carBox(i), {0, 0, w.car(i).width, w.car(i).height},
                      render::kBlack);
    render::paint(w.field.scene, {200, 335, 117, 40}, {1, 2, 3});
    t->s().trafficY = 232;
    t->s().trafficScaleX = t->s().trafficScaleY = 0.06;
    lot::streetTrafficStep(w);
    EXPECT_EQ(testing_support::image(w, w.carBox(1)).at(30, 20), t->sprites.left[1].at(30, 20));
    EXPECT_EQ(testing_support::image(w, w.carBox(1)).at(0, 0), (render::Rgb{1, 2, 3}))
        << "drawn over the scene";
    EXPECT_EQ(testing_support::image(w, w.carBox(2)).at(30, 20), render::kBlack);
    EXPECT_EQ(testing_support::image(w, w.carBox(5)).at(30, 20), render::kBlack);
}

TEST(Traffic, TheResumeWatcherWaitsUntilTheHitCarLeavesTheRoad) {
    auto t = dayWorld();
    model::World& w = t->w();
    // Car 4 was hit in the road; car 8 stands in the same row, outside the road band.
    put(w, 4, 250, 285, model::Heading::left);
    t->s().trafficY = 285;
    t->s().trafficScaleX = t->s().trafficScaleY = 1.02;
    t->s().selectedCar = 4;
    lot::watchTrafficResume(w);
    EXPECT_FALSE(model::timerOn(w, TimerId::streetTraffic));

    // At 170 the selected car is still level with the traffic but out of the road, and that is
    // what lets the watcher switch the timer on.
    put(w, 4, 170, 285, model::Heading::left);
    lot::watchTrafficResume(w);
    EXPECT_TRUE(model::timerOn(w, TimerId::streetTraffic));

    // A turned-up car that is selected keeps it stopped.
    model::setTimer(w, TimerId::streetTraffic, false);
    put(w, 0, 292, 250, model::Heading::up);
    t->s().selectedCar = 0;
    lot::watchTrafficResume(w);
    EXPECT_FALSE(model::timerOn(w, TimerId::streetTraffic));

    // Nobody level with the traffic car: nothing changes either way.
    t->s().selectedCar = 4;
    t->s().trafficY = 300;
    lot::watchTrafficResume(w);
    EXPECT_FALSE(model::timerOn(w, TimerId::streetTraffic));
    model::setTimer(w, TimerId::streetTraffic, true);
    lot::watchTrafficResume(w);
    EXPECT_TRUE(model::timerOn(w, TimerId::streetTraffic));
}

TEST(Traffic, TheResumeWatcherLeavesTheTrafficStoppedDuringTheBus) {
    auto t = dayWorld();
    model::World& w = t->w();
    // Same kind of row as in the test above, with the traffic one pixel lower; the bus phase alone
    // must keep the timer off.
    t->s().phase = model::Phase::bus;
    t->s().trafficY = 286;
    t->s().trafficScaleX = t->s().trafficScaleY = 1.02;
    lot::watchTrafficResume(w);
    EXPECT_FALSE(model::timerOn(w, TimerId::streetTraffic));
}

TEST(Traffic, ACollisionClearsOnTheNextTickAndIsFoundAgainIfTheCarStays) {
    auto t = dayWorld();
    model::World& w = t->w();
    put(w, 4, 250, 285, model::Heading::left);
    t->s().trafficY = 280;
    t->s().trafficScaleX = t->s().trafficScaleY = 1.02;
    t->s().trafficCollision = true;
    // The flag set above is cleared by the tick, which stands still but tests the bands again. Car
    // 4 is still there, so each of these two ticks charges another 50, giving 100.
    lot::streetTrafficStep(w);
    ASSERT_TRUE(t->s().trafficCollision);
    lot::streetTrafficStep(w); // as if restarted: no motion, the collision found again
    EXPECT_EQ(t->s().trafficY, 280);
    EXPECT_EQ(t->s().collisionCost, 100);
    put(w, 4, 150, 285, model::Heading::left);
    // The tick that finds the road free only clears the collision and the hit car; trafficY stays
    // at 280 until the tick after it.
    lot::streetTrafficStep(w);
    EXPECT_FALSE(t->s().trafficCollision);
    EXPECT_EQ(t->s().hitCar1, -1);
    EXPECT_EQ(t->s().trafficY, 280);
    lot::streetTrafficStep(w);
    EXPECT_EQ(t->s().trafficY, 283) << "moving again";
}

} // namespace
