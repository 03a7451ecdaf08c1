/*
 * Checks what hangs on the phase timer: the faces shown on the cars, the policeman's stop and the
 * bus that ends the day. Most tests step the phase through the fixture's tick, which applies the
 * queued effects after each step; the last one runs the program's own step so that the timer
 * intervals count too. The faces, the policeman and the bus frames share one counter, phaseTick,
 * so a click or a police stop that sets it shifts what follows. Expected pictures are composed
 * into a local field and compared pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/apply_effects.h"
#include "app/dispatch.h"
#include "ledger/temp_history.h"
#include "lot/day.h"
#include "lot/phase.h"
#include "lot/steering.h"
#include "render/compose.h"
#include "support/fixture.h"

namespace {

using model::ControlId;
using model::Panel;
using model::TimerId;
using services::Sound;

// The sizes are compared first because memcmp reads width × height × 3 bytes from both bitmaps and
// would run past the end of a smaller one.
bool samePixels(const render::Bitmap& a, const render::Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::memcmp(a.data(), b.data(), static_cast<size_t>(a.width()) * a.height() * 3) == 0;
}

class PhaseTest : public ::testing::Test {
  protected:
    // Declared before the world, so it is destroyed after it and the folder outlives everything
    // that holds its path.
    testing_support::TempFolder tmp;
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    model::World& w() { return t->w(); }
    model::GameState& s() { return t->s(); }
    void SetUp() override {
        // Set before the first tick, so that the history lands in the temporary folder. The
        // balance, day and locations below come back in the history text that the bus test
        // compares.
        t->services.history = tmp.history();
        s().beginningBalance = 200;
        s().businessDay = 7;
        s().locations = 2;
        lot::startDay(w());
    }
    void tick(int n = 1) {
        for (int k = 0; k < n; ++k) {
            lot::phaseStep(w());
            app::applyEffects(w()); // the day's end writes the history as the game does
        }
    }
    // True when no car on the lot shows anything but itself where it stands, the way its tag
    // says (the cars of the day's set-up all face right).
    bool facesGone() {
        // Each car is composed afresh on the backdrop in this local field and compared with what
        // the lot shows, stopping at the first difference. Hidden cars are checked as well; cars
        // tagged gone are passed over.
        render::Field f = testing_support::shown(w()).field;
        for (int i = 0; i < 12; ++i) {
            const render::Box& car = f.cars[i];
            const model::Heading h = w().heading(i);
            if (h == model::Heading::gone) continue;
            const render::View view = h == model::Heading::left ? render::View::left
                                      : h == model::Heading::up ? render::View::up
                                                                : render::View::right;
            render::composeCar(f, w().sprites, i, render::Layer::backdrop, car.left, car.top, view);
            if (!samePixels(testing_support::image(w(), f.cars[i]),
                            testing_support::image(w(), w().carBox(i))))
                return false;
        }
        return true;
    }
};

TEST_F(PhaseTest, FacesGoAtThe122ndTickWithoutAClick) {
    // Without faces at the start, finding none later would prove nothing.
    ASSERT_FALSE(facesGone());
    tick(120);
    EXPECT_EQ(s().phase, model::Phase::showFaces);
    // Tick 121 just changes the phase; the redraw follows at tick 122.
    tick();
    EXPECT_EQ(s().phase, model::Phase::eraseFaces);
    EXPECT_FALSE(facesGone());
    tick();
    EXPECT_EQ(s().phase, model::Phase::waiting);
    EXPECT_TRUE(facesGone());
}

TEST_F(PhaseTest, ACarClickTakesTheFacesOffAtTheNextTick) {
    tick(10);
    lot::selectCar(w(), 4);
    EXPECT_EQ(s().phase, model::Phase::eraseFaces);
    tick();
    EXPECT_EQ(s().phase, model::Phase::waiting);
    // The click moved the counter from 10 to 118, so the next tick makes it 119 and not 11.
    EXPECT_EQ(s().phaseTick, 119);
    EXPECT_TRUE(facesGone());
    // With the faces gone, another click must not start the erasing again.
    lot::selectCar(w(), 6);
    EXPECT_EQ(s().phase, model::Phase::waiting);
}

TEST_F(PhaseTest, EraseRedrawsEveryCarByItsTagWhereverItStands) {
    // Car 7 turned up the road, car 5 driven left without a click, car 9 hidden facing right.
    model::resizeCar(w(), 7, 63, 40);
    w().car(7).left = 292;
    w().heading(7) = model::Heading::up;
    w().car(5).left -= 15;
    w().heading(5) = model::Heading::left;
    w().car(9).visible = false;
    // Car 2 has left the lot: nothing is drawn for it.
    w().car(2).visible = false;
    w().car(2).left = 475;
    w().car(2).top = 175;
    w().heading(2) = model::Heading::gone;
    // Taken before the tick, because facesGone skips a car tagged gone and would miss one drawn
    // here by mistake.
    const render::Bitmap gone = testing_support::image(w(), w().carBox(2));
    s().phase = model::Phase::eraseFaces;
    tick();
    EXPECT_TRUE(facesGone());
    EXPECT_TRUE(samePixels(testing_support::image(w(), w().carBox(2)), gone));
}

TEST_F(PhaseTest, EraseRedrawsADepartingCarAsFarAsItHasShrunk) {
    model::Look& car = w().car(4);
    model::resizeCar(w(), 4, 63, 40);
    car.left = 292;
    car.top = 190;
    w().heading(4) = model::Heading::up;
    s().selectedCar = 4;
    s().delivery = model::Delivery::depart;
    s().departScaleX = s().departScaleY = 0.8;
    s().departShift = 3;
    render::Field f = testing_support::shown(w()).field;
    // Built from the same place, scale and shift as the state above. A plain redraw by tag would
    // bring the car back to full size in the middle of its departure.
    render::composeDeparture(f, w().sprites, 4, 292, 190, 0.8, 0.8, 3);
    s().phase = model::Phase::eraseFaces;
    tick();
    EXPECT_TRUE(samePixels(testing_support::image(w(), w().carBox(4)),
                           testing_support::image(w(), f.cars[4])));
}

// The counter takes the values 0 to 200, so a round is 201 ticks.
TEST_F(PhaseTest, TickCounterWrapsAfter200) {
    s().phase = model::Phase::waiting;
    s().phaseTick = 199;
    tick();
    EXPECT_EQ(s().phaseTick, 200);
    tick();
    EXPECT_EQ(s().phaseTick, 0);
}

TEST_F(PhaseTest, BeforeTheFirstDayTheTickOnlyCounts) {
    // A fresh world drops the day that SetUp started. The 300 ticks go past both the end of the
    // faces at 122 and the wrap after 200.
    t = testing_support::startedWorld();
    tick(300);
    EXPECT_EQ(s().phase, model::Phase::none);
    EXPECT_FALSE(w().stage.bus.visible);
}

TEST_F(PhaseTest, OneTicketPerAppearanceOfThePoliceman) {
    s().phase = model::Phase::waiting;
    s().wrongCar = true;
    // Every stop restarts the count, so with three ticks between stops the fourth, at which he
    // leaves, is never reached. Ten stops therefore cost 15 once, not 150, and sound one siren.
    for (int k = 0; k < 10; ++k) {
        lot::policeStop(w());
        tick(3);
    }
    EXPECT_EQ(s().ticketCost, 15);
    EXPECT_EQ(w().control(ControlId::tickets).text, "15");
    EXPECT_EQ(t->heard().sounds, std::vector<Sound>{Sound::siren});
    EXPECT_TRUE(w().stage.policeman.visible);
    EXPECT_TRUE(s().wrongCar);

    // He leaves at the fourth tick after the last stop, and the car may go on.
    tick();
    EXPECT_FALSE(w().stage.policeman.visible);
    EXPECT_FALSE(s().wrongCar);

    // He has left in between, so this stop is a new appearance and adds a second 15.
    s().wrongCar = true;
    lot::policeStop(w());
    EXPECT_EQ(s().ticketCost, 30);
}

TEST_F(PhaseTest, PoliceStopDelaysTheFaces) {
    tick(100);
    lot::policeStop(w());
    EXPECT_EQ(s().phaseTick, 0);
    // The count starts again from 0, so 120 more ticks still show the faces. Without the reset
    // they would have gone 21 ticks after the stop.
    tick(120);
    EXPECT_EQ(s().phase, model::Phase::showFaces);
}

TEST_F(PhaseTest, StopDayStopsPlayButNotThePhaseTimer) {
    // Switched on by hand so that stopDay has something to stop.
    model::setTimer(w(), TimerId::drive, true);
    model::setTimer(w(), TimerId::waitClock, true);
    model::setTimer(w(), TimerId::poses, true);
    lot::stopDay(w());
    EXPECT_EQ(s().phase, model::Phase::bus);
    for (TimerId id : {TimerId::streetTraffic, TimerId::delivery, TimerId::drive,
                       TimerId::waitClock, TimerId::poses})
        EXPECT_FALSE(model::timerOn(w(), id)) << timers::kTimerNames[static_cast<int>(id)];
    // The phase timer has to go on, since its ticks move the bus. The interval of 500 gives a
    // pause before the first bus step.
    EXPECT_TRUE(model::timerOn(w(), TimerId::phase));
    EXPECT_EQ(w().timers.interval(TimerId::phase), 500);
    EXPECT_TRUE(model::timerOn(w(), TimerId::trafficResume));
}

TEST_F(PhaseTest, FirstBusStepClosesTheLot) {
    model::setTimer(w(), TimerId::waitClock, true);
    lot::stopDay(w());
    // Switched on again after stopDay, so it can be off below because of the bus step alone.
    model::setTimer(w(), TimerId::waitClock, true);
    tick();
    EXPECT_FALSE(model::timerOn(w(), TimerId::waitClock));
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(w().car(i).visible);
    EXPECT_FALSE(w().control(ControlId::sidewaysArrow).enabled);
    EXPECT_FALSE(w().control(ControlId::upArrow).enabled);
    // From here on the bus moves at the shortest interval instead of every 500.
    EXPECT_EQ(w().timers.interval(TimerId::phase), 1);
    EXPECT_TRUE(w().stage.bus.visible);
    // The bus moves one pixel a step and stands at n - 130 after step n, so the first step gives
    // -129.
    EXPECT_EQ(w().stage.bus.left, -129);
}

TEST_F(PhaseTest, BusFramesAlternateWithTheTickCounter) {
    lot::stopDay(w());
    // Starting at 198 lets four ticks cross the wrap of the counter.
    s().phaseTick = 198;
    for (int k = 0; k < 4; ++k) {
        tick();
        // 199, 200, 0, 1: frame A comes twice in a row at the wrap.
        const render::BusFrame frame =
            s().phaseTick % 2 == 0 ? render::BusFrame::a : render::BusFrame::b;
        render::Field f = testing_support::shown(w()).field;
        render::composeBus(f, w().sprites, frame);
        EXPECT_TRUE(samePixels(testing_support::image(w(), f.bus),
                               testing_support::image(w(), w().field.bus)))
            << s().phaseTick;
        // The other frame must not match, or the check above could pass whichever frame was drawn.
        render::composeBus(f, w().sprites,
                           frame == render::BusFrame::a ? render::BusFrame::b
                                                        : render::BusFrame::a);
        EXPECT_FALSE(samePixels(testing_support::image(w(), f.bus),
                                testing_support::image(w(), w().field.bus)))
            << s().phaseTick;
    }
}

// One customer and the bus steps at which he drops to 200, drops to 220 and disappears.
struct CustomerCase {
    int index;
    bool visible;
    int downAt, furtherAt, goneAt; // bus steps
};

TEST_F(PhaseTest, TheBusCrossesCollectsTheSkippedAndEndsTheDay) {
    // Customers 0, 5 and 6 were skipped; the others were picked up and are hidden.
    for (int i = 0; i < 12; ++i)
        w().customer(i).visible = i == 0 || i == 5 || i == 6;
    // The bus stands at n - 130 after step n, so adding 130 turns a bus position into a step. A
    // customer reacts when the bus is 75, 60 and 55 left of him: customer 0 at 246 does so at
    // steps 301, 316 and 321. Customer 3 was picked up and stays hidden, yet his top changes in
    // the same way.
    const CustomerCase kCustomers[] = {
        {0, true, 246 - 75 + 130, 246 - 60 + 130, 246 - 55 + 130},
        {5, true, 1 - 75 + 130, 1 - 60 + 130, 1 - 55 + 130},
        {6, true, 592 - 75 + 130, 592 - 60 + 130, 592 - 55 + 130},
        {3, false, 99 - 75 + 130, 99 - 60 + 130, 99 - 55 + 130},
    };
    // The day was opened from the coverage panel, which hid the menu.
    model::showPanel(w(), Panel::dayMenu, false);
    model::showPanel(w(), Panel::coverage, true);
    lot::stopDay(w());
    int steps = 0;
    // The day's end switches the phase timer off, which ends the loop; the limit stops a bus that
    // never arrives.
    while (model::timerOn(w(), TimerId::phase) && steps < 2000) {
        tick();
        ++steps;
        for (const CustomerCase& c : kCustomers) {
            const model::Look& cust = w().customer(c.index);
            const int expectTop = steps >= c.furtherAt ? 220 : steps >= c.downAt ? 200 : 153;
            EXPECT_EQ(cust.top, expectTop) << "customer " << c.index << " step " << steps;
            EXPECT_EQ(cust.visible, c.visible && steps < c.goneAt)
                << "customer " << c.index << " step " << steps;
        }
        // One step before the end nothing may have been written or shown yet.
        if (steps == 765) {
            EXPECT_EQ(w().stage.bus.left, 635);
            EXPECT_FALSE(w().panel(Panel::dayMenu).visible);
            EXPECT_FALSE(std::filesystem::exists(tmp.history()));
        }
    }
    EXPECT_EQ(steps, 766);
    EXPECT_EQ(w().stage.bus.left, 636);
    EXPECT_FALSE(w().stage.bus.visible); // nothing of it stays at the field's edge
    EXPECT_EQ(s().phase, model::Phase::bus);
    // One value to a line with CRLF endings, among them the balance 200, day 7 and 2 locations
    // from SetUp.
    EXPECT_EQ(testing_support::readFile(tmp.history()), "200\r\n0\r\n7\r\n2\r\n");
    EXPECT_EQ(w().control(ControlId::dayMenuTitle).text,
              "You Have Reached The End Of Day 7. Do You Want To");
    EXPECT_TRUE(w().panel(Panel::dayMenu).visible);
    // The panel that was open when the day ended has to give way to the menu.
    EXPECT_FALSE(w().panel(Panel::coverage).visible);
    EXPECT_FALSE(w().panel(Panel::newLocation).visible);
    EXPECT_FALSE(w().panel(Panel::bankruptcy).visible);
}

TEST_F(PhaseTest, OnTheClockTheBusRunsEveryStepAfterItsFirstHalfSecond) {
    lot::stopDay(w());
    // The phase timer was switched on by dealing; its next firing starts the bus.
    int steps = 0;
    while (!w().stage.bus.visible && steps < 100) {
        app::step(w());
        ++steps;
    }
    // The first firing waits out the interval of 500, which may take up to 32 steps.
    EXPECT_LE(steps, 32);
    // The loop above ended on bus step 1, so 765 more make the 766 of the whole crossing. This
    // holds only if the bus moves once in every program step.
    for (int k = 0; k < 765; ++k)
        app::step(w());
    EXPECT_EQ(w().stage.bus.left, 636);
    EXPECT_FALSE(model::timerOn(w(), TimerId::phase));
    EXPECT_TRUE(w().panel(Panel::dayMenu).visible);
}

} // namespace
