#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>

#include "app/layout.h"
#include "ledger/temp_history.h"
#include "lot/day.h"
#include "support/fixture.h"

namespace {

using app::C;
using app::Panel;
using app::TimerId;

bool samePixels(const render::Bitmap& a, const render::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.width()) * a.height() * 3) == 0;
}

// What car i shows when parked facing right where it stands, with nothing posted on it.
render::Bitmap plainCar(const app::World& w, int i) {
    render::Field f = w.field;
    const render::Box& car = f.piccar[i];
    render::composecar(f, w.sprites, i, render::Layer::backdrop, car.left, car.top,
                       render::View::right);
    return f.piccar[i].image;
}

// The top-left 48 x 40 of a picture, where a face is posted.
render::Bitmap faceArea(const render::Bitmap& pic) {
    render::Bitmap out(48, 40);
    render::draw(out, {0, 0, 48, 40}, pic, {0, 0, 48, 40}, render::Rop::copy);
    return out;
}

class DayTest : public ::testing::Test {
  protected:
    testing_support::TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    app::World& w() { return t->w(); }
    app::GameState& s() { return t->s(); }
    void SetUp() override {
        t->services.history = tmp.history();
        s().begbal = 200;
        s().premium = 30;
        s().coverage = 30;
        s().busday = 1;
        s().locations = 1;
    }
    // Draws that make partner j for each index in turn, cars first, then owners.
    void queuePartners(const std::array<int, 12>& cars, const std::array<int, 12>& owners) {
        for (int j : cars)
            t->services.queued.push_back((j + 0.5) / 12);
        for (int j : owners)
            t->services.queued.push_back((j + 0.5) / 12);
    }
    // The bay index car i stands in, or -1.
    int bayOf(int i) {
        for (int b = 0; b < 12; ++b)
            if (w().car(i).left == app::kCarBays[b].left && w().car(i).top == app::kCarBays[b].top)
                return b;
        return -1;
    }
};

constexpr std::array<int, 12> kStay{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

TEST_F(DayTest, StartLaysOutAFreshDayWhateverTheLastOneLeft) {
    // Leftovers of an earlier day: a car gone, one turned up the road, a skipped customer,
    // the bus and the policeman, a running wait clock.
    render::Box& gone = w().car(3);
    gone.visible = false;
    gone.tag = "gone";
    gone.left = 300;
    gone.top = 100;
    render::resizeBox(w().car(5), 63, 40);
    w().car(5).tag = "up";
    w().car(5).left = 292;
    w().cust(2).visible = false;
    w().cust(2).tag = "offlot";
    w().cust(2).top = 220;
    w().field.picbus.visible = true;
    w().field.picbus.left = 400;
    w().field.picpolice.visible = true;
    w().field.picmain.persistent = false;
    w().field.picbkground.persistent = false;
    app::setTimer(w(), TimerId::tmrduration, true);
    app::setTimer(w(), TimerId::tmrposes, true);
    app::showPanel(w(), Panel::picrules, true);
    s().phase = "bus";
    s().waitsecs = 9;
    s().wrongcar = true;
    s().curcust = 12;
    w().ctl(C::lblduration).text = "01:09";
    w().ctl(C::txtcoverage).text = "30";

    lot::startday(w());

    const app::GameState& st = s();
    EXPECT_EQ(st.phase, "showfaces");
    EXPECT_EQ(st.misctick, 0);
    EXPECT_EQ(st.delivstate, "waiting");
    EXPECT_EQ(st.eventname, "noadj");
    EXPECT_EQ(st.curcust, 0);
    EXPECT_EQ(st.posesheet, 1);
    EXPECT_FALSE(st.wrongcar);
    EXPECT_TRUE(st.dealt);
    EXPECT_TRUE(st.dayopen);
    EXPECT_EQ(st.trafx, 340);
    EXPECT_EQ(st.trafy, 478);
    EXPECT_DOUBLE_EQ(st.trafscalex, 0.02);
    EXPECT_DOUBLE_EQ(st.departscalex, 1);
    EXPECT_EQ(st.waitsecs, 0);
    EXPECT_EQ(w().ctl(C::lblduration).text, "00:00");
    EXPECT_EQ(w().ctl(C::txtcoverage).text, "0");
    EXPECT_TRUE(w().field.picmain.persistent);
    EXPECT_TRUE(w().field.picbkground.persistent);
    EXPECT_FALSE(w().field.picbus.visible);
    EXPECT_EQ(w().field.picbus.left, -130);
    EXPECT_FALSE(w().field.picpolice.visible);
    EXPECT_FALSE(w().panel(Panel::picrules).visible);

    // The premium is booked, and the panel shows the day's opening figures.
    EXPECT_EQ(st.endbal, 170);
    EXPECT_EQ(w().ctl(C::lblbeginbal).text, "$200");
    EXPECT_EQ(w().ctl(C::lblcoverage).text, "30");
    EXPECT_EQ(w().ctl(C::lblendbal).text, "$170");
    EXPECT_EQ(w().ctl(C::lblbusday).text, "1");
    EXPECT_EQ(w().ctl(C::lbllocations).text, "1");

    EXPECT_TRUE(app::timerOn(w(), TimerId::tmrmisc));
    EXPECT_EQ(w().timers.interval(TimerId::tmrmisc), 500);
    EXPECT_TRUE(app::timerOn(w(), TimerId::tmrtrafk));
    EXPECT_TRUE(app::timerOn(w(), TimerId::tmrdeliver));
    EXPECT_FALSE(app::timerOn(w(), TimerId::tmrduration));
    EXPECT_FALSE(app::timerOn(w(), TimerId::tmrposes));
    EXPECT_TRUE(w().ctl(C::imgdirect0).enabled);
    EXPECT_TRUE(w().ctl(C::imgdirect1).enabled);

    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const render::Box& car = w().car(i);
        EXPECT_EQ(car.tag, "right");
        EXPECT_EQ(car.width, 117);
        EXPECT_TRUE(car.visible);
        EXPECT_TRUE(car.enabled);
        EXPECT_NE(bayOf(i), -1);
        // Committed as parked in its final bay, so the backdrop under it matches.
        EXPECT_TRUE(samePixels(car.base, plainCar(w(), i)));
        const render::Box& cust = w().cust(i);
        EXPECT_EQ(cust.left, app::kCustomerLefts[i]);
        EXPECT_EQ(cust.top, app::kCustomerTop);
        EXPECT_EQ(cust.tag, "onlot");
        EXPECT_TRUE(cust.visible);
        EXPECT_TRUE(cust.enabled);
    }
}

TEST_F(DayTest, ClockDrawsAlwaysGiveOneCarPerBayAndAPermutationOfOwners) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        lot::startday(w());
        std::set<int> bays, owned;
        for (int i = 0; i < 12; ++i) {
            bays.insert(bayOf(i));
            owned.insert(s().custcar[i]);
        }
        EXPECT_EQ(bays.size(), 12u);
        EXPECT_FALSE(bays.count(-1));
        EXPECT_EQ(owned.size(), 12u);
        EXPECT_EQ(*owned.begin(), 0);
        EXPECT_EQ(*owned.rbegin(), 11);
    }
}

TEST_F(DayTest, DrawsPickThePartnersAndFacesGoOnTheOwnersCars) {
    std::array<int, 12> cars = kStay;
    cars[0] = 11; // car 0 swaps with car 11; every other car is its own partner
    std::array<int, 12> owners = kStay;
    owners[0] = 3; // customer 0 gets car 3, customer 3 car 0
    queuePartners(cars, owners);
    lot::startday(w());

    EXPECT_EQ(bayOf(0), 11);
    EXPECT_EQ(bayOf(11), 0);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(bayOf(i), i);
    std::array<app::Integer, 12> expected{3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(s().custcar, expected);

    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const int car = s().custcar[i];
        // Customer i's head, not the car's own picture, fills the car's top-left corner.
        EXPECT_TRUE(samePixels(faceArea(w().car(car).image), faceArea(w().cust(i).base)));
        EXPECT_FALSE(samePixels(faceArea(w().car(car).image), faceArea(plainCar(w(), car))));
    }
    EXPECT_FALSE(samePixels(faceArea(w().cust(0).base), faceArea(w().cust(3).base)));
}

TEST_F(DayTest, DrawJustBelowOneStaysInRange) {
    for (int k = 0; k < 24; ++k)
        t->services.queued.push_back(0.9999999999);
    lot::startday(w());
    // Every car swapped with car 11 in turn, owners likewise; still one car a bay.
    std::set<int> bays;
    for (int i = 0; i < 12; ++i)
        bays.insert(bayOf(i));
    EXPECT_EQ(bays.size(), 12u);
    std::array<app::Integer, 12> expected{11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(s().custcar, expected);
}

} // namespace
