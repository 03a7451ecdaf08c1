#include <gtest/gtest.h>

#include "app/apply_effects.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game.h"
#include "support/fixture.h"
#include "support/fonts.h"
#include "ui/message.h"
#include "ui/text.h"
#include "ui/textview.h"

namespace {

using app::Hit;
using app::Target;
using model::ControlId;
using model::Panel;

struct GameFixture : ::testing::Test {
    render::Sprites sprites = testing_support::makeTestSprites();
    services::RecordingServices services;
    ui::AtlasFonts fonts = testing_support::gameFonts();
    app::Game game{sprites, services, fonts};
    std::filesystem::path dir;

    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("tovrin-game-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        services.history = (dir / "bal.tvn").string();
        game.start();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::pair<int, int> centre(Hit h) {
        const render::Rect r = *game.rectOf(h);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void click(Hit h) {
        auto [x, y] = centre(h);
        game.mouseDown(x, y, 1);
        game.mouseUp(x, y, 1);
    }
    static Hit control(ControlId id) { return {Target::control, static_cast<int>(id)}; }

    // The first run's coverage form: the notice away, a new day, OK on the missing-file message.
    void showCoverageForm() {
        click(control(ControlId::noticeOk));
        click(control(ControlId::newDay));
        ASSERT_TRUE(game.pressMessageOk());
        ASSERT_TRUE(game.world().panel(Panel::coverage).visible);
    }
    // A day under way after buying `coverage`, the draws all 0.5.
    void openDay(const std::string& coverage) {
        showCoverageForm();
        game.typeText(coverage);
        services.queued.assign(24, 0.5);
        game.key(ui::Key::enter, false);
        ASSERT_TRUE(game.world().state.dayOpen);
    }
    std::string history() {
        std::ifstream in(dir / "bal.tvn");
        std::string line, all;
        while (std::getline(in, line))
            all += line.substr(0, line.find('\r')) + "/";
        return all;
    }
};

TEST_F(GameFixture, HitTestingFollowsTheStackingOrder) {
    struct Case {
        int x, y;
        Hit want;
    };
    const Case cases[] = {
        {60, 455, {Target::car, 0}},                                  // a parked car
        {270, 260, {Target::customer, 0}},                            // the first customer
        {140, 200, {Target::panel, static_cast<int>(Panel::notice)}}, // notice over menu
        {50, 50, {Target::control, static_cast<int>(ControlId::ledgerTitles)}}, // statistics titles
        {600, 40, control(ControlId::quitHotSpot)}, // hot spots on the field
        {600, 15, control(ControlId::rulesHotSpot)},
        {600, 100, control(ControlId::businessDay)}, // labels take the mouse too
        {637, 125, {Target::panel, static_cast<int>(Panel::clock)}},
        {430, 130, control(ControlId::noticeText)}, // the panels cover the arrows
    };
    for (const Case& c : cases)
        EXPECT_EQ(game.hitAt(c.x, c.y), c.want) << c.x << "," << c.y;

    model::showPanel(game.world(), Panel::notice, false);
    model::showPanel(game.world(), Panel::dayMenu, false);
    app::showPlay(game.world());
    EXPECT_EQ(game.hitAt(430, 130), control(ControlId::sidewaysArrow));
    EXPECT_EQ(game.hitAt(435, 108), control(ControlId::upArrow));

    // A box moved over a hot spot takes its clicks.
    game.world().car(5).left = 400;
    game.world().car(5).top = 110;
    app::showPlay(game.world());
    EXPECT_EQ(game.hitAt(430, 130), (Hit{Target::car, 5}));
}

TEST_F(GameFixture, ControlsOfAPanelLieAtItsDrawableArea) {
    // The day menu is bordered: its children are placed 2 pixels in from its edge.
    EXPECT_EQ(*game.rectOf(control(ControlId::newDay)),
              (render::Rect{132 + 2 + 98, 2 + 60, 190, 30}));
    // The statistics panel has no border.
    EXPECT_EQ(*game.rectOf(control(ControlId::endingBalance)),
              (render::Rect{2 + 148, 5 + 99, 78, 15}));
}

TEST_F(GameFixture, NoticeCoversMenuUntilItsOkIsClicked) {
    click(control(ControlId::quitForTheDay)); // lands on the notice, which covers the menu
    EXPECT_FALSE(game.ended());
    click(control(ControlId::noticeOk));
    EXPECT_FALSE(game.world().panel(Panel::notice).visible);
    click(control(ControlId::quitForTheDay));
    EXPECT_TRUE(game.ended());
    EXPECT_FALSE(std::filesystem::exists(dir / "bal.tvn")); // no day was opened
}

TEST_F(GameFixture, MessageBoxIsModalAndTheQuitWaitsForItsOk) {
    model::showMessage(game.world(), {"First", "second line"});
    model::showMessage(game.world(), {"Another"});
    EXPECT_EQ(game.world().messages.front(), "First\r\nsecond line");
    click(control(ControlId::noticeOk)); // the message box takes the mouse
    EXPECT_TRUE(game.world().panel(Panel::notice).visible);
    model::requestQuit(game.world());
    EXPECT_FALSE(game.ended());
    game.key(ui::Key::enter, false);
    EXPECT_EQ(game.world().messages.size(), 1u);
    EXPECT_FALSE(game.ended());
    auto [x, y] = [&] {
        const render::Rect r = ui::messageOkRect(game.world().messages.front(), fonts);
        return std::pair{r.x + r.w / 2, r.y + r.h / 2};
    }();
    game.mouseDown(x, y, 1);
    game.mouseUp(x, y, 1);
    EXPECT_TRUE(game.world().messages.empty());
    EXPECT_TRUE(game.ended());
}

TEST_F(GameFixture, ReleaseReachesThePressedControlAndClickNeedsBothOnIt) {
    click(control(ControlId::noticeOk));
    auto [x, y] = centre(control(ControlId::newDay));
    game.mouseDown(x, y, 1);
    game.mouseUp(x, y + 100, 1); // released off the button: no click
    EXPECT_FALSE(game.world().panel(Panel::coverage).visible);
    game.mouseDown(x, y, 2); // the right button never clicks
    game.mouseUp(x, y, 2);
    EXPECT_FALSE(game.world().panel(Panel::coverage).visible);
}

TEST_F(GameFixture, TypingIntoTheCoverageEntryReplacesItsTextAndEnterPressesOk) {
    click(control(ControlId::noticeOk));
    click(control(ControlId::newDay)); // no history file yet: the fallback message first
    ASSERT_TRUE(game.pressMessageOk());
    ASSERT_TRUE(game.world().panel(Panel::coverage).visible);
    game.typeText("30");
    EXPECT_EQ(game.world().control(ControlId::coverageEntry).text, "30");
    services.queued.assign(24, 0.5);
    game.key(ui::Key::enter, false);
    EXPECT_FALSE(game.world().panel(Panel::coverage).visible);
    EXPECT_EQ(game.world().state.premium, 30);
}

TEST_F(GameFixture, DraggingAcrossTheCoverageEntrySelectsItsText) {
    showCoverageForm();
    ui::Control& entry = game.world().widget(ControlId::coverageEntry);
    // The entry got the focus with its panel, so its text is selected without any frame drawn.
    EXPECT_EQ(ui::entrySelection(entry), "0");
    game.typeText("12345");
    ASSERT_EQ(entry.text, "12345");

    const render::Rect r = *game.rectOf(control(ControlId::coverageEntry));
    const ui::FontKey f = ui::fontKey(entry.font);
    const int x0 = r.x + ui::entryTextX(entry, fonts), y = r.y + r.h / 2;
    const auto after = [&](const char* s) { return x0 + fonts.advance(f, s) + 1; };
    game.mouseDown(x0 + 1, y, 1);    // before the "1"
    game.mouseMove(after("123"), y); // drag to after the "3"
    game.mouseUp(after("123"), y, 1);
    EXPECT_EQ(ui::entrySelection(entry), "123");
    game.mouseMove(after("12345"), y); // released: the selection stays
    EXPECT_EQ(ui::entrySelection(entry), "123");
    game.typeText("9"); // typing replaces what the drag selected
    EXPECT_EQ(entry.text, "945");
}

TEST_F(GameFixture, AHeldScrollArrowOrTroughRepeatsOnTheStepClock) {
    // The rules text scrolls less than a page; pages need a longer one.
    std::string text;
    for (int i = 1; i <= 400; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    game.world().control(ControlId::rulesText).text = text;
    click(control(ControlId::rulesHotSpot));
    ASSERT_TRUE(game.world().panel(Panel::rules).visible);
    const ui::Control& view = game.world().widget(ControlId::rulesText);
    const render::Rect r = *game.rectOf(control(ControlId::rulesText));
    const ui::TextviewGeometry geo = ui::textviewGeometry(view, fonts);
    ASSERT_GT(geo.maxTop, 10 * geo.visibleLines);
    const auto top = [&] { return ui::textviewGeometry(view, fonts).topLine; };

    // The down arrow: a line on the press, the next after 13 steps, then one every 3 steps.
    game.mouseDown(r.x + geo.down.x + 8, r.y + geo.down.y + 8, 1);
    EXPECT_EQ(top(), 1);
    const std::pair<int, int> held[] = {{12, 1}, {1, 2}, {2, 2}, {1, 3}, {3, 4}, {30, 14}};
    for (auto [steps, line] : held) {
        for (int i = 0; i < steps; ++i)
            game.step();
        EXPECT_EQ(top(), line) << "after " << steps << " more steps";
    }
    game.mouseUp(r.x + geo.down.x + 8, r.y + geo.down.y + 8, 1);
    for (int i = 0; i < 30; ++i)
        game.step();
    EXPECT_EQ(top(), 14); // released: no more

    // The trough below the thumb: a page on the press, more pages while held, and a stop once
    // the thumb has come down to the pointer.
    const int x = r.x + geo.trough.x + 8, y = r.y + geo.trough.y + geo.trough.h * 3 / 4;
    game.mouseDown(x, y, 1);
    EXPECT_EQ(top(), 14 + geo.visibleLines);
    for (int i = 0; i < 13; ++i)
        game.step();
    EXPECT_EQ(top(), 14 + 2 * geo.visibleLines);
    for (int i = 0; i < 600; ++i)
        game.step();
    const ui::TextviewGeometry end = ui::textviewGeometry(view, fonts);
    EXPECT_LT(end.topLine, end.maxTop);
    EXPECT_GT(r.y + end.thumb.y + end.thumb.h, y);
    game.mouseUp(x, y, 1);
}

TEST_F(GameFixture, ClosingTheWindowBeforeADayEndsWithoutSaving) {
    game.closeWindow(); // before any day: the program ends and writes nothing
    EXPECT_TRUE(game.ended());
    EXPECT_FALSE(std::filesystem::exists(dir / "bal.tvn"));
}

TEST_F(GameFixture, ClosingTheWindowDuringADayLeavesItAtOnce) {
    openDay("30");
    ASSERT_EQ(history(), "200/0/1/1/"); // the fallback file of the first run
    game.closeWindow();
    // Customers still waiting: the penalty is taken and saved, with no box to wait for.
    EXPECT_TRUE(game.ended());
    EXPECT_TRUE(game.world().messages.empty());
    EXPECT_EQ(game.world().messageLog.size(), 1u); // only the first run's fallback message
    EXPECT_EQ(history(), "150/30/1/1/");           // 200 - 30 premium - 20 penalty
}

TEST_F(GameFixture, ClosingTheWindowBehindThePenaltyBoxEndsWithoutASecondCharge) {
    openDay("30");
    click(control(ControlId::quitHotSpot));
    click(control(ControlId::quitForTheDay));
    ASSERT_EQ(game.world().messages.size(), 1u); // the penalty box waits for its OK
    EXPECT_EQ(history(), "150/30/1/1/");
    game.closeWindow();
    EXPECT_TRUE(game.ended());
    EXPECT_TRUE(game.world().messages.empty());
    EXPECT_EQ(game.world().state.endingBalance, 150);
    EXPECT_EQ(history(), "150/30/1/1/");
}

TEST_F(GameFixture, RenderShowsFieldBoxesAndPanelsInStackingOrder) {
    render::Bitmap frame;
    game.render(frame);
    ASSERT_EQ(frame.width(), 640);
    // The day menu and notice are bordered: their top-left corner shows the sunken frame.
    EXPECT_EQ(frame.at(132, 0), (render::Rgb{128, 128, 128}));
    // A car's drawn image at its place.
    const render::Box& car = game.world().carBox(0);
    EXPECT_EQ(frame.at(car.left + 30, car.top + 20), render::pictureOf(car, sprites).at(30, 20));
    // The field itself where nothing covers it.
    EXPECT_EQ(frame.at(520, 280),
              render::pictureOf(game.world().field.playField, sprites).at(520, 280));
}

// A car of the lot at the left end of a row, which its neighbour at 132 stands beside.
int carAtRowStart(const model::World& w) {
    for (int i = 0; i < model::kCars; ++i)
        if (w.car(i).left == 2) return i;
    return -1;
}

// A release that comes while a message box or the pause holds the game, from the key or from the
// mouse holding the arrow, books the collision it ends only when the game goes on.
struct ReleaseBehindBox : GameFixture {
    void check(bool mouse, bool pause = false) {
        openDay("0");
        model::World& w = game.world();
        const int c = carAtRowStart(w);
        ASSERT_GE(c, 0);
        click({Target::car, c});
        auto [ax, ay] = centre(control(ControlId::sidewaysArrow));
        if (mouse)
            game.mouseDown(ax, ay, 2);
        else
            game.key(ui::Key::right, false);
        for (int i = 0; i < 10 && !w.state.bumped; ++i)
            game.step();
        ASSERT_TRUE(w.state.bumped);
        const size_t sounds = w.soundLog.size();

        if (pause) {
            game.key(ui::Key::pause, false);
            game.keyUp(ui::Key::pause);
        } else {
            model::showMessage(w, {"A box"});
        }
        if (mouse)
            game.mouseUp(ax, ay, 2);
        else
            game.keyUp(ui::Key::right);
        game.step();
        EXPECT_TRUE(w.state.bumped);
        EXPECT_EQ(w.state.collisionCost, 0);
        EXPECT_EQ(w.soundLog.size(), sounds);
        EXPECT_FALSE(model::timerOn(w, timers::TimerId::poses));
        if (pause) {
            game.key(ui::Key::pause, false);
            game.keyUp(ui::Key::pause);
        } else {
            ASSERT_TRUE(game.pressMessageOk());
        }
        EXPECT_EQ(w.state.collisionCost, 0);

        // At the step the game goes on, the car stops and the collision is booked before any
        // further drive step.
        const int left = w.car(c).left;
        game.step();
        EXPECT_FALSE(w.state.bumped);
        EXPECT_EQ(w.state.collisionCost, 50);
        EXPECT_EQ(w.soundLog.size(), sounds + 1);
        EXPECT_FALSE(model::timerOn(w, timers::TimerId::drive));
        EXPECT_EQ(w.car(c).left, left);
    }
};
TEST_F(ReleaseBehindBox, OfTheKey) {
    check(false);
}
TEST_F(ReleaseBehindBox, OfTheMouse) {
    check(true);
}
TEST_F(ReleaseBehindBox, OfTheKeyDuringThePause) {
    check(false, true);
}
TEST_F(ReleaseBehindBox, OfTheMouseDuringThePause) {
    check(true, true);
}

// A box raised by a timer ends its step there: the wait clock's complaint closes the location,
// its save fails, and the phase timer due in the same step fires only after the OK.
TEST_F(GameFixture, ABoxRaisedByATimerLeavesTheLaterTimersOfItsStepForAfterTheOk) {
    openDay("30");
    model::World& w = game.world();
    services.history = (dir / "no such folder" / "bal.tvn").string();
    w.state.beginningBalance = -49990;
    w.state.waitSeconds = 14;
    w.state.waitMinutes = 0;
    w.state.customerAboard = false;
    model::setTimer(w, timers::TimerId::waitClock, true);
    model::setInterval(w, timers::TimerId::waitClock, 1);
    model::setInterval(w, timers::TimerId::phase, 1);
    const int tick = w.state.phaseTick;
    const auto now = w.timers.now();

    game.step();
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages.front(), "The Business History File Could Not Be Saved.");
    EXPECT_TRUE(w.panel(Panel::bankruptcy).visible);
    EXPECT_EQ(w.state.phaseTick, tick);
    game.step(); // the clock stands still behind the box
    EXPECT_EQ(w.state.phaseTick, tick);

    ASSERT_TRUE(game.pressMessageOk());
    game.step(); // the rest of the same step
    EXPECT_EQ(w.state.phaseTick, tick + 1);
    EXPECT_EQ(w.timers.now(), now + 1);
    game.step();
    EXPECT_EQ(w.state.phaseTick, tick + 2);
    EXPECT_EQ(w.timers.now(), now + 2);
}

// A car turned up the road always reaches the horizon, whenever it is driven off after its
// delivery over a whole cycle of the street traffic: the traffic car keeps away from it. Seed 4
// deals the first customer's car into the bay at (520, 435).
TEST_F(GameFixture, ACarDrivenOffAtAnyMomentOfTheTrafficCycleLeavesTheLot) {
    services.seed(4);
    openDay("30");
    model::World& w = game.world();
    const int c = w.state.ownedCar[0];
    ASSERT_EQ(w.car(c).left, 520);
    click({Target::car, c});
    const auto hold = [](app::Game& g, ui::Key k, int steps) {
        g.key(k, false);
        for (int i = 0; i < steps; ++i)
            g.step();
        g.keyUp(k);
    };
    hold(game, ui::Key::left, 44);
    ASSERT_EQ(w.car(c).left, 300);
    hold(game, ui::Key::up, 80);
    game.step();
    game.step();
    game.step();
    ASSERT_EQ(w.state.delivery, model::Delivery::depart);

    for (int wait = 0; wait < 1280; ++wait, game.step()) {
        app::Game g = game;
        model::World& gw = g.world();
        g.key(ui::Key::up, false);
        // Stopped by the please-wait sound, the player lets go and presses again a while later,
        // long enough for the next traffic car to show at the horizon.
        int stoppedFor = 0;
        for (int steps = 0; steps < 1000 && gw.heading(c) != model::Heading::gone; ++steps) {
            g.step();
            if (model::timerOn(gw, timers::TimerId::drive)) continue;
            if (stoppedFor++ == 0) g.keyUp(ui::Key::up);
            if (stoppedFor == 120) {
                g.key(ui::Key::up, false);
                stoppedFor = 0;
            }
        }
        ASSERT_EQ(gw.heading(c), model::Heading::gone) << "driven off after " << wait << " steps";
        ASSERT_EQ(gw.state.coverage, 30) << "driven off after " << wait << " steps";
        ASSERT_EQ(gw.state.currentCustomer, 1);
    }
}

} // namespace
