/*
 * Starts a business day with lot::startDay and checks the state, panels, timers and pictures it
 * leaves behind. A fixture gives each test a started world whose history path lies in a fresh
 * temporary folder, with fixed opening figures. Random draws can be queued beforehand, 12 for the
 * cars and then 12 for the owners, which makes the deal predictable; without them the deal is
 * checked only for its invariants. Picture checks compare pixels against a car or face composed on
 * its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <utility>

#include "app/layout.h"
#include "ledger/temp_history.h"
#include "lot/day.h"
#include "render/compose.h"
#include "support/fixture.h"

namespace {

using model::ControlId;
using model::Panel;
using model::TimerId;

// The sizes are compared first, so memcmp runs only when both buffers hold the same width x height
// x 3 bytes.
bool samePixels(const render::Bitmap& a, const render::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.width()) * a.height() * 3) == 0;
}

// What car i shows when parked facing right where it stands, with nothing posted on it.
render::Bitmap plainCar(model::World& w, int i) {
    // The reference picture is composed in a local Field, and the car's own left and top are
    // reused so that the backdrop patch under it is the one for its bay.
    render::Field f = testing_support::shown(w).field;
    const render::Box& car = f.cars[i];
    render::composeCar(f, w.sprites, i, render::Layer::backdrop, car.left, car.top,
                       render::View::right);
    return testing_support::image(w, f.cars[i]);
}

// The top-left 48 x 40 of a picture, where a face is posted.
render::Bitmap faceArea(const render::Bitmap& pic) {
    // Source and target rectangles are both 48 x 40, so the pixels are copied one to one without
    // scaling.
    render::Bitmap out(48, 40);
    render::draw(out, {0, 0, 48, 40}, pic, {0, 0, 48, 40}, render::Rop::copy);
    return out;
}

class DayTest : public ::testing::Test {
  protected:
    // Declared before the world, so it is destroyed after it: the folder still exists while the
    // world is torn down.
    testing_support::TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    model::World& w() { return t->w(); }
    model::GameState& s() { return t->s(); }
    void SetUp() override {
        t->services.history = tmp.history();
        s().beginningBalance = 200;
        s().premium = 30;
        s().coverage = 30;
        s().businessDay = 1;
        s().locations = 1;
    }
    // Draws that make partner j for each index in turn, cars first, then owners.
    void queuePartners(const std::array<int, 12>& cars, const std::array<int, 12>& owners) {
        // Each draw is the middle of the j-th twelfth, so rounding cannot tip it into a neighbour:
        // j = 3 gives 0.2917, between 0.25 and 0.3333. The cars' draws must be queued first
        // because the deal uses them first.
        for (int j : cars)
            t->services.queued.push_back((j + 0.5) / 12);
        for (int j : owners)
            t->services.queued.push_back((j + 0.5) / 12);
    }
    // The bay index car i stands in, or -1.
    int bayOf(int i) {
        // Both left and top must match a bay exactly; a car even one pixel off yields -1.
        for (int b = 0; b < 12; ++b)
            if (w().car(i).left == model::kCarBays[b].left &&
                w().car(i).top == model::kCarBays[b].top)
                return b;
        return -1;
    }
};

constexpr std::array<int, 12> kStay{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Each leftover set here differs from what a fresh day must show, so a field that startDay forgets
// to reset fails its check below.
TEST_F(DayTest, StartLaysOutAFreshDayWhateverTheLastOneLeft) {
    // Leftovers of an earlier day: a car gone, one turned up the road, a skipped customer,
    // the bus and the policeman, a running wait clock.
    model::Look& gone = w().car(3);
    gone.visible = false;
    w().heading(3) = model::Heading::gone;
    gone.left = 300;
    gone.top = 100;
    model::resizeCar(w(), 5, 63, 40);
    w().heading(5) = model::Heading::up;
    w().car(5).left = 292;
    w().customer(2).visible = false;
    w().ownCar(2) = model::CarPlace::offLot;
    w().customer(2).top = 220;
    w().stage.bus.visible = true;
    w().stage.bus.left = 400;
    w().stage.policeman.visible = true;
    model::setTimer(w(), TimerId::waitClock, true);
    model::setTimer(w(), TimerId::poses, true);
    model::showPanel(w(), Panel::rules, true);
    s().phase = model::Phase::bus;
    s().waitSeconds = 9;
    s().wrongCar = true;
    s().currentCustomer = 12;
    w().control(ControlId::waitClock).text = "01:09";
    w().control(ControlId::coverageEntry).text = "30";

    lot::startDay(w());

    const model::GameState& st = s();
    EXPECT_EQ(st.phase, model::Phase::showFaces);
    EXPECT_EQ(st.phaseTick, 0);
    EXPECT_EQ(st.delivery, model::Delivery::waiting);
    EXPECT_EQ(st.lastEvent, model::Event::noAdjustment);
    EXPECT_EQ(st.currentCustomer, 0);
    EXPECT_EQ(st.poseSheet, 1);
    EXPECT_FALSE(st.wrongCar);
    EXPECT_TRUE(st.dealt);
    EXPECT_TRUE(st.dayOpen);
    EXPECT_EQ(st.trafficX, 340);
    EXPECT_EQ(st.trafficY, 478);
    EXPECT_DOUBLE_EQ(st.trafficScaleX, 0.02);
    EXPECT_DOUBLE_EQ(st.departScaleX, 1);
    EXPECT_EQ(st.waitSeconds, 0);
    EXPECT_EQ(w().control(ControlId::waitClock).text, "00:00");
    EXPECT_EQ(w().control(ControlId::coverageEntry).text, "0");
    EXPECT_FALSE(w().stage.bus.visible);
    EXPECT_EQ(w().stage.bus.left, -130);
    EXPECT_FALSE(w().stage.policeman.visible);
    EXPECT_FALSE(w().panel(Panel::rules).visible);

    // The premium is booked, and the panel shows the day's opening figures.
    EXPECT_EQ(st.endingBalance, 170);
    // The ending balance is the opening 200 less the premium of 30. Balances are shown with a
    // dollar sign, coverage without one.
    EXPECT_EQ(w().control(ControlId::beginningBalance).text, "$200");
    EXPECT_EQ(w().control(ControlId::coverageLeft).text, "30");
    EXPECT_EQ(w().control(ControlId::endingBalance).text, "$170");
    EXPECT_EQ(w().control(ControlId::businessDay).text, "1");
    EXPECT_EQ(w().control(ControlId::locations).text, "1");

    // Only the timers that the opening phase needs may run; the wait clock and the poses were
    // switched on above to prove that they are stopped.
    EXPECT_TRUE(model::timerOn(w(), TimerId::phase));
    EXPECT_EQ(w().timers.interval(TimerId::phase), 500);
    EXPECT_TRUE(model::timerOn(w(), TimerId::streetTraffic));
    EXPECT_TRUE(model::timerOn(w(), TimerId::delivery));
    EXPECT_FALSE(model::timerOn(w(), TimerId::waitClock));
    EXPECT_FALSE(model::timerOn(w(), TimerId::poses));
    EXPECT_TRUE(w().control(ControlId::sidewaysArrow).enabled);
    EXPECT_TRUE(w().control(ControlId::upArrow).enabled);

    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const render::Box& car = testing_support::shown(w()).carBox(i);
        EXPECT_EQ(w().heading(i), model::Heading::right);
        // Car 5 was turned to 63 x 40 above, so this also checks that its sideways width comes
        // back.
        EXPECT_EQ(car.width, 117);
        EXPECT_TRUE(car.visible);
        EXPECT_TRUE(car.enabled);
        // This shows only that the car stands in some bay; that no two cars share one is checked
        // by the tests that collect the bays in a set.
        EXPECT_NE(bayOf(i), -1);
        // Committed as parked in its final bay, so the backdrop under it matches.
        EXPECT_TRUE(samePixels(testing_support::picture(w(), car.base), plainCar(w(), i)));
        const model::Look& cust = w().customer(i);
        EXPECT_EQ(cust.left, model::kCustomerLefts[i]);
        EXPECT_EQ(cust.top, model::kCustomerTop);
        EXPECT_EQ(w().ownCar(i), model::CarPlace::onLot);
        EXPECT_TRUE(cust.visible);
        EXPECT_TRUE(cust.enabled);
    }
}

// No draws are queued here, so the deal differs from round to round and only its invariants can be
// checked. The rounds share one world, so each deal also starts from what the previous one left.
TEST_F(DayTest, ClockDrawsAlwaysGiveOneCarPerBayAndAPermutationOfOwners) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        lot::startDay(w());
        std::set<int> bays, owned;
        for (int i = 0; i < 12; ++i) {
            bays.insert(bayOf(i));
            owned.insert(s().ownedCar[i]);
        }
        EXPECT_EQ(bays.size(), 12u);
        // Twelve distinct values alone would not do: eleven bays and one -1 would also make
        // twelve.
        EXPECT_FALSE(bays.count(-1));
        EXPECT_EQ(owned.size(), 12u);
        // Twelve distinct integers with smallest 0 and largest 11 can only be 0 to 11, so each car
        // has exactly one owner.
        EXPECT_EQ(*owned.begin(), 0);
        EXPECT_EQ(*owned.rbegin(), 11);
    }
}

// One swap is queued for the cars and a different one for the owners, so mixing up the two halves
// of the queue would show.
TEST_F(DayTest, DrawsPickThePartnersAndFacesGoOnTheOwnersCars) {
    std::array<int, 12> cars = kStay;
    cars[0] = 11; // car 0 swaps with car 11; every other car is its own partner
    std::array<int, 12> owners = kStay;
    owners[0] = 3; // customer 0 gets car 3, customer 3 car 0
    queuePartners(cars, owners);
    lot::startDay(w());

    EXPECT_EQ(bayOf(0), 11);
    EXPECT_EQ(bayOf(11), 0);
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(bayOf(i), i);
    // Customer 0 swaps with 3, which puts 3 in slot 0 and 0 in slot 3. When index 3 is reached its
    // partner is itself, so the swap is not undone.
    std::array<int16_t, 12> expected{3, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(s().ownedCar, expected);

    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const int car = s().ownedCar[i];
        // Customer i's head, not the car's own picture, fills the car's top-left corner.
        EXPECT_TRUE(samePixels(faceArea(testing_support::image(w(), w().carBox(car))),
                               faceArea(testing_support::picture(
                                   w(), testing_support::shown(w()).customerBox(i).base))));
        // Guards the check above: if the face looked like the bare car, a match would prove
        // nothing.
        EXPECT_FALSE(samePixels(faceArea(testing_support::image(w(), w().carBox(car))),
                                faceArea(plainCar(w(), car))));
    }
    // The two swapped customers must have different faces, or posting them on each other's cars
    // would go unnoticed.
    EXPECT_FALSE(samePixels(
        faceArea(testing_support::picture(w(), testing_support::shown(w()).customerBox(0).base)),
        faceArea(testing_support::picture(w(), testing_support::shown(w()).customerBox(3).base))));
}

TEST_F(DayTest, DrawJustBelowOneStaysInRange) {
    // 24 draws cover 12 cars and 12 owners. Scaled by 12 each gives 11.9999999988, which must be
    // cut down to 11; rounding up would give 12, one past the last index.
    for (int k = 0; k < 24; ++k)
        t->services.queued.push_back(0.9999999999);
    lot::startDay(w());
    // Every car swapped with car 11 in turn, owners likewise; still one car a bay.
    std::set<int> bays;
    for (int i = 0; i < 12; ++i)
        bays.insert(bayOf(i));
    EXPECT_EQ(bays.size(), 12u);
    // Swapping slots 0, 1, 2 and so on with slot 11 in turn: slot 0 takes 11 and leaves 0 at the
    // end, slot 1 takes that 0 and leaves 1, until slot 10 takes 9 and slot 11 keeps 10.
    std::array<int16_t, 12> expected{11, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(s().ownedCar, expected);
}

} // namespace
