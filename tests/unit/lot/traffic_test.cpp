#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lot/lot_fixture.h"
#include "lot/traffic.h"

namespace {

using lot_testing::dayWorld;
using lot_testing::put;
using timers::TimerId;

int count(const std::vector<platform::Sound>& sounds, platform::Sound s) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), s));
}

TEST(Traffic, TheFirstTickOfTheDayEndsAPassAtOnce) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->services.queued = {0.99};
    app::setTimer(w, TimerId::tmrtrafk, true);
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(t->s().trafy, 230);
    EXPECT_EQ(t->s().trafx, 347);
    EXPECT_DOUBLE_EQ(t->s().trafscalex, 0.06);
    EXPECT_DOUBLE_EQ(t->s().trafscaley, 0.06);
    EXPECT_EQ(t->s().trafpic, 11);
    EXPECT_EQ(w.timers.interval(TimerId::tmrtrafk), 5000);
    // A tiny front view at the horizon, in the scene and on the field.
    EXPECT_EQ(w.field.picbkground.base.at(348, 231), t->sprites.down[11].at(20, 20));
    EXPECT_EQ(w.field.picmain.image.at(348, 231), t->sprites.down[11].at(20, 20));
}

TEST(Traffic, APassDownTheEmptyRoad) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().trafy = 230;
    t->s().trafx = 347;
    t->s().trafscalex = t->s().trafscaley = 0.06;
    std::vector<int> ys, xs;
    std::vector<double> scales;
    for (int k = 0; k < 84; ++k) {
        lot::tmrtrafk_Timer(w);
        ys.push_back(t->s().trafy);
        xs.push_back(t->s().trafx);
        scales.push_back(t->s().trafscalex);
        if (k < 83) {
            ASSERT_EQ(w.timers.interval(TimerId::tmrtrafk), 1) << k;
        }
    }
    EXPECT_EQ(ys[0], 233);
    EXPECT_EQ(ys[82], 479);
    EXPECT_EQ(ys[83], 230) << "the 84th tick ends the pass";
    EXPECT_EQ(w.timers.interval(TimerId::tmrtrafk), 5000);
    EXPECT_EQ(std::vector<int>(xs.begin(), xs.begin() + 11),
              (std::vector<int>{341, 335, 329, 323, 317, 311, 305, 299, 293, 287, 291}));
    EXPECT_EQ(xs[40], 291);
    EXPECT_NEAR(scales[14], 0.96, 1e-9);
    EXPECT_NEAR(scales[15], 1.02, 1e-9);
    EXPECT_NEAR(scales[82], 1.02, 1e-9);
    EXPECT_TRUE(t->services.sounds.empty());
    EXPECT_EQ(t->s().collisioncost, 0);
}

TEST(Traffic, KeepsAwayFromACarInTheRoad) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().laneinuse = true;
    put(w, 0, 292, 335, "up"); // below the traffic car: it turns back and dwindles
    t->s().trafy = 290;
    t->s().trafx = 300;
    t->s().trafscalex = t->s().trafscaley = 1.02;
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(t->s().trafy, 285);
    EXPECT_EQ(t->s().trafx, 291);
    EXPECT_NEAR(t->s().trafscalex, 1.02, 1e-9) << "no shrinking at 285";
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(t->s().trafy, 280);
    EXPECT_NEAR(t->s().trafscalex, 0.98, 1e-9);
    // The rear view, scaled, in the scene.
    EXPECT_EQ(w.field.picbkground.base.at(291 + 30, 280 + 20), t->sprites.up[0].at(30, 20));

    // While that car stays below the horizon every new pass ends on its first moving tick.
    t->s().trafy = 232;
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(t->s().trafy, 230);
    EXPECT_EQ(w.timers.interval(TimerId::tmrtrafk), 5000);
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(t->s().trafy, 230);
}

TEST(Traffic, DrivesOnDownPastACarAboveIt) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().laneinuse = true;
    put(w, 0, 292, 250, "up");
    t->s().trafy = 300;
    t->s().trafx = 291;
    t->s().trafscalex = t->s().trafscaley = 0.3;
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(t->s().trafy, 305);
    EXPECT_NEAR(t->s().trafscalex, 0.3, 1e-9);
    // Drawn from the front at full size whatever its factors.
    EXPECT_EQ(w.field.picbkground.base.at(291 + 50, 305 + 30), t->sprites.down[0].at(50, 30));
}

struct BandCase {
    int carLeft, carTop, trafy;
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
        SCOPED_TRACE(testing::Message() << c.carLeft << " " << c.carTop << " " << c.trafy);
        auto t = dayWorld();
        app::World& w = t->w();
        put(w, 5, c.carLeft, c.carTop, "leftt");
        t->s().trafy = static_cast<app::Integer>(c.trafy);
        t->s().trafscalex = t->s().trafscaley = 1.02;
        t->s().trafbump = true; // skips the motion, so the bands are tested where we put them
        app::setTimer(w, TimerId::tmrtrafk, true);
        app::setTimer(w, TimerId::tmrdrive, true);
        lot::tmrtrafk_Timer(w);
        EXPECT_EQ(count(t->services.sounds, platform::Sound::pleasewait), c.pleaseWait ? 1 : 0);
        EXPECT_EQ(app::timerOn(w, TimerId::tmrdrive), !c.pleaseWait);
        EXPECT_EQ(t->s().trafbump, c.hit);
        EXPECT_EQ(t->s().bumped, c.hit);
        EXPECT_EQ(app::timerOn(w, TimerId::tmrtrafk), !c.hit);
        EXPECT_EQ(t->s().bumpcar1, c.hit ? 5 : -1);
        EXPECT_EQ(t->s().collisioncost, c.hit ? 50 : 0) << "charged at once";
    }
}

TEST(Traffic, EveryCarHitInOneTickIsCharged) {
    auto t = dayWorld();
    app::World& w = t->w();
    put(w, 1, 180, 285, "right");
    put(w, 4, 250, 285, "leftt");
    put(w, 8, 340, 285, "right");
    t->s().coverage = 4;
    t->s().trafy = 284;
    t->s().trafscalex = t->s().trafscaley = 1.02;
    t->s().trafbump = true;
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(t->s().bumpcount, 3);
    EXPECT_EQ(t->s().bumpcar1, 1);
    EXPECT_EQ(t->s().bumpcar2, 8) << "a third car overwrites the second";
    EXPECT_EQ(t->s().coverage, 1);
    EXPECT_EQ(t->s().collisioncost, 100);
    EXPECT_EQ(count(t->services.sounds, platform::Sound::bumphorn), 3);
}

TEST(Traffic, OnlySidewaysCarsInTheRoadBandAreRedrawn) {
    auto t = dayWorld();
    app::World& w = t->w();
    put(w, 1, 200, 335, "leftt");
    put(w, 2, 292, 385, "up");
    put(w, 5, 176, 335, "right");
    for (int i : {1, 2, 5})
        w.car(i).image.fill(render::kBlack);
    w.field.picbkground.base.fillRect({200, 335, 117, 40}, {1, 2, 3});
    t->s().trafy = 232;
    t->s().trafscalex = t->s().trafscaley = 0.06;
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(w.car(1).image.at(30, 20), t->sprites.left[1].at(30, 20));
    EXPECT_EQ(w.car(1).image.at(0, 0), (render::Rgb{1, 2, 3})) << "drawn over the scene";
    EXPECT_EQ(w.car(2).image.at(30, 20), render::kBlack);
    EXPECT_EQ(w.car(5).image.at(30, 20), render::kBlack);
}

TEST(Traffic, TheResumeWatcherWaitsUntilTheHitCarLeavesTheRoad) {
    auto t = dayWorld();
    app::World& w = t->w();
    // Car 4 was hit in the road; car 8 stands in the same row, outside the road band.
    put(w, 4, 250, 285, "leftt");
    t->s().trafy = 285;
    t->s().trafscalex = t->s().trafscaley = 1.02;
    t->s().curcar = 4;
    lot::tmrresume_Timer(w);
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrtrafk));

    put(w, 4, 170, 285, "leftt");
    lot::tmrresume_Timer(w);
    EXPECT_TRUE(app::timerOn(w, TimerId::tmrtrafk));

    // A turned-up car that is selected keeps it stopped.
    app::setTimer(w, TimerId::tmrtrafk, false);
    put(w, 0, 292, 250, "up");
    t->s().curcar = 0;
    lot::tmrresume_Timer(w);
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrtrafk));

    // Nobody level with the traffic car: nothing changes either way.
    t->s().curcar = 4;
    t->s().trafy = 300;
    lot::tmrresume_Timer(w);
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrtrafk));
    app::setTimer(w, TimerId::tmrtrafk, true);
    lot::tmrresume_Timer(w);
    EXPECT_TRUE(app::timerOn(w, TimerId::tmrtrafk));
}

TEST(Traffic, TheResumeWatcherLeavesTheTrafficStoppedDuringTheBus) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().phase = "bus";
    t->s().trafy = 286;
    t->s().trafscalex = t->s().trafscaley = 1.02;
    lot::tmrresume_Timer(w);
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrtrafk));
}

TEST(Traffic, ACollisionClearsOnTheNextTickAndIsFoundAgainIfTheCarStays) {
    auto t = dayWorld();
    app::World& w = t->w();
    put(w, 4, 250, 285, "leftt");
    t->s().trafy = 280;
    t->s().trafscalex = t->s().trafscaley = 1.02;
    t->s().trafbump = true;
    lot::tmrtrafk_Timer(w);
    ASSERT_TRUE(t->s().trafbump);
    lot::tmrtrafk_Timer(w); // as if restarted: no motion, the collision found again
    EXPECT_EQ(t->s().trafy, 280);
    EXPECT_EQ(t->s().collisioncost, 100);
    put(w, 4, 150, 285, "leftt");
    lot::tmrtrafk_Timer(w);
    EXPECT_FALSE(t->s().trafbump);
    EXPECT_EQ(t->s().bumpcar1, -1);
    EXPECT_EQ(t->s().trafy, 280);
    lot::tmrtrafk_Timer(w);
    EXPECT_EQ(t->s().trafy, 283) << "moving again";
}

} // namespace
