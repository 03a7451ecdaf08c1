#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/dispatch.h"
#include "ledger/temp_history.h"
#include "lot/day.h"
#include "lot/phase.h"
#include "lot/steering.h"
#include "support/fixture.h"

namespace {

using app::C;
using app::Panel;
using app::TimerId;
using platform::Sound;

bool samePixels(const render::Bitmap& a, const render::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.width()) * a.height() * 3) == 0;
}

class PhaseTest : public ::testing::Test {
  protected:
    testing_support::TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    app::World& w() { return t->w(); }
    app::GameState& s() { return t->s(); }
    void SetUp() override {
        t->services.history = tmp.history();
        s().begbal = 200;
        s().busday = 7;
        s().locations = 2;
        lot::startday(w());
    }
    void tick(int n = 1) {
        for (int k = 0; k < n; ++k)
            lot::tmrmisc_Timer(w());
    }
    // True when no car shows anything but itself parked facing right where it stands.
    bool facesGone() {
        render::Field f = w().field;
        for (int i = 0; i < 12; ++i) {
            const render::Box& car = f.piccar[i];
            render::composecar(f, w().sprites, i, render::Layer::backdrop, car.left, car.top,
                               render::View::right);
            if (!samePixels(f.piccar[i].image, w().car(i).image)) return false;
        }
        return true;
    }
};

TEST_F(PhaseTest, FacesGoAtThe122ndTickWithoutAClick) {
    ASSERT_FALSE(facesGone());
    tick(120);
    EXPECT_EQ(s().phase, "showfaces");
    tick();
    EXPECT_EQ(s().phase, "erasefaces");
    EXPECT_FALSE(facesGone());
    tick();
    EXPECT_EQ(s().phase, "waiting");
    EXPECT_TRUE(facesGone());
}

TEST_F(PhaseTest, ACarClickTakesTheFacesOffAtTheNextTick) {
    tick(10);
    lot::piccar_Click(w(), 4);
    EXPECT_EQ(s().phase, "erasefaces");
    tick();
    EXPECT_EQ(s().phase, "waiting");
    EXPECT_EQ(s().misctick, 119);
    EXPECT_TRUE(facesGone());
    lot::piccar_Click(w(), 6);
    EXPECT_EQ(s().phase, "waiting");
}

TEST_F(PhaseTest, EraseRedrawsEveryCarWhereverItStands) {
    w().car(2).visible = false;
    w().car(2).left = 300;
    w().car(2).top = 200;
    w().car(2).tag = "gone";
    render::resizeBox(w().car(7), 63, 40);
    w().car(7).tag = "up";
    s().phase = "erasefaces";
    tick();
    EXPECT_TRUE(facesGone());
}

TEST_F(PhaseTest, TickCounterWrapsAfter200) {
    s().phase = "waiting";
    s().misctick = 199;
    tick();
    EXPECT_EQ(s().misctick, 200);
    tick();
    EXPECT_EQ(s().misctick, 0);
}

TEST_F(PhaseTest, BeforeTheFirstDayTheTickOnlyCounts) {
    t = testing_support::startedWorld();
    tick(300);
    EXPECT_EQ(s().phase, "");
    EXPECT_FALSE(w().field.picbus.visible);
}

TEST_F(PhaseTest, OneTicketPerAppearanceOfThePoliceman) {
    s().phase = "waiting";
    s().wrongcar = true;
    for (int k = 0; k < 10; ++k) {
        lot::policestop(w());
        tick(3);
    }
    EXPECT_EQ(s().ticketcost, 15);
    EXPECT_EQ(w().ctl(C::lbltickets).text, "15");
    EXPECT_EQ(t->services.sounds, std::vector<Sound>{Sound::siren});
    EXPECT_TRUE(w().field.picpolice.visible);
    EXPECT_TRUE(s().wrongcar);

    // He leaves at the fourth tick after the last stop, and the car may go on.
    tick();
    EXPECT_FALSE(w().field.picpolice.visible);
    EXPECT_FALSE(s().wrongcar);

    s().wrongcar = true;
    lot::policestop(w());
    EXPECT_EQ(s().ticketcost, 30);
}

TEST_F(PhaseTest, PoliceStopDelaysTheFaces) {
    tick(100);
    lot::policestop(w());
    EXPECT_EQ(s().misctick, 0);
    tick(120);
    EXPECT_EQ(s().phase, "showfaces");
}

TEST_F(PhaseTest, StopDayStopsPlayButNotThePhaseTimer) {
    app::setTimer(w(), TimerId::tmrdrive, true);
    app::setTimer(w(), TimerId::tmrduration, true);
    app::setTimer(w(), TimerId::tmrposes, true);
    lot::stopday(w());
    EXPECT_EQ(s().phase, "bus");
    for (TimerId id : {TimerId::tmrtrafk, TimerId::tmrdeliver, TimerId::tmrdrive,
                       TimerId::tmrduration, TimerId::tmrposes})
        EXPECT_FALSE(app::timerOn(w(), id)) << timers::kTimerNames[static_cast<int>(id)];
    EXPECT_TRUE(app::timerOn(w(), TimerId::tmrmisc));
    EXPECT_EQ(w().timers.interval(TimerId::tmrmisc), 500);
    EXPECT_TRUE(app::timerOn(w(), TimerId::tmrresume));
}

TEST_F(PhaseTest, FirstBusStepClosesTheLot) {
    app::setTimer(w(), TimerId::tmrduration, true);
    lot::stopday(w());
    app::setTimer(w(), TimerId::tmrduration, true);
    tick();
    EXPECT_FALSE(app::timerOn(w(), TimerId::tmrduration));
    EXPECT_FALSE(w().field.picmain.persistent);
    EXPECT_FALSE(w().field.picbkground.persistent);
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(w().car(i).visible);
    EXPECT_FALSE(w().ctl(C::imgdirect0).enabled);
    EXPECT_FALSE(w().ctl(C::imgdirect1).enabled);
    EXPECT_EQ(w().timers.interval(TimerId::tmrmisc), 1);
    EXPECT_TRUE(w().field.picbus.visible);
    EXPECT_EQ(w().field.picbus.left, -129);
}

TEST_F(PhaseTest, BusFramesAlternateWithTheTickCounter) {
    lot::stopday(w());
    s().misctick = 198;
    for (int k = 0; k < 4; ++k) {
        tick();
        // 199, 200, 0, 1: frame A comes twice in a row at the wrap.
        const render::BusFrame frame =
            s().misctick % 2 == 0 ? render::BusFrame::a : render::BusFrame::b;
        render::Field f = w().field;
        render::composebus(f, w().sprites, frame);
        EXPECT_TRUE(samePixels(f.picbus.image, w().field.picbus.image)) << s().misctick;
        render::composebus(f, w().sprites,
                           frame == render::BusFrame::a ? render::BusFrame::b
                                                        : render::BusFrame::a);
        EXPECT_FALSE(samePixels(f.picbus.image, w().field.picbus.image)) << s().misctick;
    }
}

struct CustomerCase {
    int index;
    bool visible;
    int downAt, furtherAt, goneAt; // bus steps
};

TEST_F(PhaseTest, TheBusCrossesCollectsTheSkippedAndEndsTheDay) {
    // Customers 0, 5 and 6 were skipped; the others were picked up and are hidden.
    for (int i = 0; i < 12; ++i)
        w().cust(i).visible = i == 0 || i == 5 || i == 6;
    const CustomerCase kCustomers[] = {
        {0, true, 246 - 75 + 130, 246 - 60 + 130, 246 - 55 + 130},
        {5, true, 1 - 75 + 130, 1 - 60 + 130, 1 - 55 + 130},
        {6, true, 592 - 75 + 130, 592 - 60 + 130, 592 - 55 + 130},
        {3, false, 99 - 75 + 130, 99 - 60 + 130, 99 - 55 + 130},
    };
    // The day was opened from the coverage panel, which hid the menu.
    app::showPanel(w(), Panel::picholdstrtquit, false);
    app::showPanel(w(), Panel::picholdcoverage, true);
    lot::stopday(w());
    int steps = 0;
    while (app::timerOn(w(), TimerId::tmrmisc) && steps < 2000) {
        tick();
        ++steps;
        for (const CustomerCase& c : kCustomers) {
            const render::Box& cust = w().cust(c.index);
            const int expectTop = steps >= c.furtherAt ? 220 : steps >= c.downAt ? 200 : 153;
            EXPECT_EQ(cust.top, expectTop) << "customer " << c.index << " step " << steps;
            EXPECT_EQ(cust.visible, c.visible && steps < c.goneAt)
                << "customer " << c.index << " step " << steps;
        }
        if (steps == 765) {
            EXPECT_EQ(w().field.picbus.left, 635);
            EXPECT_FALSE(w().panel(Panel::picholdstrtquit).visible);
            EXPECT_FALSE(std::filesystem::exists(tmp.history()));
        }
    }
    EXPECT_EQ(steps, 766);
    EXPECT_EQ(w().field.picbus.left, 636);
    EXPECT_EQ(s().phase, "bus");
    EXPECT_EQ(testing_support::readFile(tmp.history()), "200\r\n0\r\n7\r\n2\r\n");
    EXPECT_EQ(w().ctl(C::lblholdstrtquit).text,
              "You Have Reached The End Of Day 7. Do You Want To");
    EXPECT_TRUE(w().panel(Panel::picholdstrtquit).visible);
    EXPECT_FALSE(w().panel(Panel::picholdcoverage).visible);
    EXPECT_FALSE(w().panel(Panel::picholdnewlocat).visible);
    EXPECT_FALSE(w().panel(Panel::picholdbankrupt).visible);
}

TEST_F(PhaseTest, OnTheClockTheBusRunsEveryStepAfterItsFirstHalfSecond) {
    lot::stopday(w());
    // The phase timer was switched on by dealing; its next firing starts the bus.
    int steps = 0;
    while (!w().field.picbus.visible && steps < 100) {
        app::step(w());
        ++steps;
    }
    EXPECT_LE(steps, 32);
    for (int k = 0; k < 765; ++k)
        app::step(w());
    EXPECT_EQ(w().field.picbus.left, 636);
    EXPECT_FALSE(app::timerOn(w(), TimerId::tmrmisc));
    EXPECT_TRUE(w().panel(Panel::picholdstrtquit).visible);
}

} // namespace
