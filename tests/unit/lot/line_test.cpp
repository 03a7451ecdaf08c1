#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "lot/line.h"
#include "lot/lot_fixture.h"

namespace {

using lot_testing::dayWorld;
using timers::TimerId;

int count(const std::vector<platform::Sound>& sounds, platform::Sound s) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), s));
}

std::array<int, 12> lefts(app::World& w) {
    std::array<int, 12> out{};
    for (int i = 0; i < 12; ++i)
        out[i] = w.cust(i).left;
    return out;
}

TEST(Line, PickUpAtTheThirdDeliveryTick) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().curcar = 4; // customer 0 owns car 0: this is a wrong car
    t->s().delivstate = "arrive";
    t->s().delivtick = 0;
    t->s().departscalex = t->s().departscaley = 0.3;
    t->s().departshift = 12;

    lot::tmrdeliver_Timer(w);
    EXPECT_TRUE(t->s().wrongcar);
    lot::tmrdeliver_Timer(w);
    EXPECT_EQ(t->s().delivstate, "arrive");
    EXPECT_TRUE(w.cust(0).visible);

    lot::tmrdeliver_Timer(w);
    EXPECT_EQ(t->s().delivstate, "depart");
    EXPECT_FALSE(w.cust(0).visible);
    EXPECT_EQ(w.cust(0).left, 246);
    EXPECT_TRUE(t->s().incar);
    EXPECT_EQ(t->s().departscalex, 1);
    EXPECT_EQ(t->s().departscaley, 1);
    EXPECT_EQ(t->s().departshift, 0);
    // The customer's head sits in the top-left corner of the car, shrunk to 15 by 15.
    EXPECT_EQ(w.car(4).image.at(7, 7), w.cust(0).base.at(18, 18));

    lot::tmrdeliver_Timer(w);
    EXPECT_EQ(t->s().delivstate, "depart");
}

TEST(Line, TheRightCarSetsNoWrongCarFlag) {
    auto t = dayWorld();
    t->s().delivstate = "arrive";
    for (int k = 0; k < 3; ++k)
        lot::tmrdeliver_Timer(t->w());
    EXPECT_FALSE(t->s().wrongcar);
    EXPECT_EQ(t->s().delivstate, "depart");
}

TEST(Line, TheDeliveryTickCounterWrapsAfter100) {
    auto t = dayWorld();
    t->s().delivtick = 100;
    lot::tmrdeliver_Timer(t->w());
    EXPECT_EQ(t->s().delivtick, 0);
}

TEST(Line, TheLineAdvancesAsARing) {
    auto t = dayWorld();
    app::World& w = t->w();
    w.cust(0).visible = false;
    t->s().curcust = 1;
    t->s().delivstate = "advanceline";
    t->s().incar = true;
    t->s().waitsecs = 33;
    t->s().posesheet = 2;
    lot::tmrdeliver_Timer(w);
    const std::array<int, 12> expected{246, 246, 197, 148, 99, 50, 1, 592, 544, 496, 448, 400};
    EXPECT_EQ(lefts(w), expected);
    EXPECT_EQ(t->s().delivstate, "waiting");
    EXPECT_EQ(t->s().posesheet, 1);
    EXPECT_FALSE(t->s().incar);
    EXPECT_EQ(t->s().waitsecs, 0);
    EXPECT_TRUE(app::timerOn(w, TimerId::tmrduration));
    EXPECT_EQ(t->s().busfarecost, 0);
    // Every figure is drawn at its new place.
    EXPECT_EQ(w.cust(11).base.at(0, 0), t->sprites.backdrop.at(400, 153));
}

TEST(Line, SkippedCustomersInARowEachPayABusFare) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().curcust = 1;
    t->s().delivstate = "advanceline";
    w.cust(1).tag = "offlot";
    w.cust(2).tag = "offlot";
    lot::tmrdeliver_Timer(w);
    EXPECT_EQ(t->s().curcust, 3);
    EXPECT_EQ(t->s().busfarecost, 20);
    EXPECT_EQ(count(t->services.sounds, platform::Sound::cartaken), 2);
    // Three advances with a skip after each of the first two.
    const std::array<int, 12> expected{246, 448, 400, 246, 197, 148, 99, 50, 1, 592, 544, 496};
    EXPECT_EQ(lefts(w), expected);
    EXPECT_TRUE(w.cust(1).visible);
    EXPECT_EQ(t->s().delivstate, "waiting");
    EXPECT_TRUE(app::timerOn(w, TimerId::tmrduration));
}

TEST(Line, SkippingTheLastCustomerEndsTheDay) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().curcust = 11;
    t->s().delivstate = "advanceline";
    w.cust(11).tag = "offlot";
    app::setTimer(w, TimerId::tmrdeliver, true);
    app::setTimer(w, TimerId::tmrtrafk, true);
    lot::tmrdeliver_Timer(w);
    EXPECT_EQ(t->s().curcust, 12);
    EXPECT_EQ(t->s().busfarecost, 10);
    EXPECT_EQ(w.cust(11).left, 352);
    EXPECT_EQ(t->s().delivstate, "waiting");
    EXPECT_EQ(t->s().phase, "bus");
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrdeliver));
    EXPECT_FALSE(app::timerOn(w, TimerId::tmrtrafk));

    // Past the last customer the tick has nobody left to serve.
    t->s().delivstate = "arrive";
    lot::tmrdeliver_Timer(w);
    EXPECT_EQ(t->s().delivstate, "arrive");
}

TEST(Line, TheWaitClockComplainsAtQuarterPastAndWrapsAtTwoMinutes) {
    auto t = dayWorld();
    app::World& w = t->w();
    std::vector<int> complaints;
    std::vector<std::pair<int, std::string>> labels;
    int before = 0;
    for (int sec = 1; sec <= 260; ++sec) {
        lot::tmrduration_Timer(w);
        const int now = count(t->services.sounds, platform::Sound::toolong);
        if (now > before) complaints.push_back(sec);
        before = now;
        if (sec == 7 || sec == 75 || sec == 119 || sec == 120 || sec == 135)
            labels.emplace_back(sec, w.ctl(app::C::lblduration).text);
    }
    EXPECT_EQ(complaints, (std::vector<int>{15, 135, 255}));
    EXPECT_EQ(t->s().complaintcost, 45);
    const std::vector<std::pair<int, std::string>> expected{
        {7, "0:07"}, {75, "1:15"}, {119, "1:59"}, {120, "0:00"}, {135, "0:15"}};
    EXPECT_EQ(labels, expected);
}

TEST(Line, NoComplaintOnceTheCustomerIsInTheCar) {
    auto t = dayWorld();
    t->s().incar = true;
    for (int sec = 0; sec < 20; ++sec)
        lot::tmrduration_Timer(t->w());
    EXPECT_EQ(t->s().complaintcost, 0);
    EXPECT_EQ(t->s().waitsecs, 20);
}

TEST(Line, PoseFlipsAlternateTheSheetsAndStop) {
    const struct {
        int limit;
        std::vector<int> sheets;
    } cases[] = {{7, {2, 1, 2, 1, 2, 1, 2, 1}}, {2, {2, 1, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        auto t = dayWorld();
        app::World& w = t->w();
        t->s().poselimit = static_cast<app::Integer>(c.limit);
        t->s().posecount = 0;
        app::setTimer(w, TimerId::tmrposes, true);
        std::vector<int> sheets;
        while (app::timerOn(w, TimerId::tmrposes)) {
            lot::tmrposes_Timer(w);
            sheets.push_back(t->s().posesheet);
            ASSERT_LT(sheets.size(), 20u);
        }
        EXPECT_EQ(sheets, c.sheets);
        EXPECT_EQ(t->s().posecount, 0);
    }
}

TEST(Line, PoseFlipsDuringALineAdvanceCountButDrawNothing) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().poselimit = 2;
    t->s().delivstate = "advanceline";
    w.cust(4).image.fill(render::kBlack);
    lot::tmrposes_Timer(w);
    EXPECT_EQ(t->s().posecount, 1);
    EXPECT_EQ(t->s().posesheet, 1);
    EXPECT_EQ(w.cust(4).image.at(0, 0), render::kBlack);
}

TEST(Line, ACustomerClickIsChargedEachTimeAndShowsTheCarUntilTheNextRedraw) {
    auto t = dayWorld();
    app::World& w = t->w();
    t->s().custcar[2] = 9;
    lot::piccust_Click(w, 2);
    lot::piccust_Click(w, 2);
    EXPECT_EQ(t->s().complaintcost, 30);
    EXPECT_EQ(count(t->services.sounds, platform::Sound::annoyance), 2);
    // The hint is car 9's right view, shrunk into the band 60..80 of the figure.
    EXPECT_EQ(w.cust(2).image.at(24, 70), t->sprites.right[9].at(58, 20));
    EXPECT_EQ(w.cust(2).image.at(0, 60), render::kWhite);

    t->s().poselimit = 2;
    lot::tmrposes_Timer(w);
    EXPECT_TRUE(lot_testing::samePixels(w.cust(2).image, w.cust(2).base));
    EXPECT_NE(w.cust(2).image.at(24, 70), t->sprites.right[9].at(58, 20));
}

} // namespace
