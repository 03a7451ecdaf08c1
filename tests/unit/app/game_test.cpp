#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "platform/glyphs.h"
#include "support/fixture.h"
#include "ui/message.h"

namespace {

using model::ControlId;
using app::Hit;
using model::Panel;
using app::Target;

struct GameFixture : ::testing::Test {
    render::Sprites sprites = testing_support::makeTestSprites();
    platform::RecordingServices services;
    platform::Glyphs glyphs;
    app::Game game{sprites, services, glyphs};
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
};

TEST_F(GameFixture, HitTestingFollowsTheStackingOrder) {
    struct Case {
        int x, y;
        Hit want;
    };
    const Case cases[] = {
        {60, 455, {Target::car, 0}},                                         // a parked car
        {270, 260, {Target::customer, 0}},                                   // the first customer
        {140, 200, {Target::panel, static_cast<int>(Panel::notice)}}, // notice over menu
        {50, 50, {Target::control, static_cast<int>(ControlId::ledgerTitles)}},          // statistics titles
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
    EXPECT_EQ(game.hitAt(430, 130), control(ControlId::sidewaysArrow));
    EXPECT_EQ(game.hitAt(435, 108), control(ControlId::upArrow));

    // A box moved over a hot spot takes its clicks.
    game.world().car(5).left = 400;
    game.world().car(5).top = 110;
    EXPECT_EQ(game.hitAt(430, 130), (Hit{Target::car, 5}));
}

TEST_F(GameFixture, ControlsOfAPanelLieAtItsDrawableArea) {
    // The day menu is bordered: its children are placed 2 pixels in from its edge.
    EXPECT_EQ(*game.rectOf(control(ControlId::newDay)), (render::Rect{132 + 2 + 98, 2 + 60, 190, 30}));
    // The statistics panel has no border.
    EXPECT_EQ(*game.rectOf(control(ControlId::endingBalance)), (render::Rect{2 + 148, 5 + 103, 78, 16}));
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
        const render::Rect r = ui::messageOkRect(game.world().messages.front(), glyphs);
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

TEST_F(GameFixture, RenderShowsFieldBoxesAndPanelsInStackingOrder) {
    render::Bitmap frame;
    game.render(frame);
    ASSERT_EQ(frame.width(), 640);
    // The day menu and notice are bordered: their top-left corner shows the sunken frame.
    EXPECT_EQ(frame.at(132, 0), (render::Rgb{128, 128, 128}));
    // A car's drawn image at its place.
    const render::Box& car = game.world().car(0);
    EXPECT_EQ(frame.at(car.left + 30, car.top + 20), car.image.at(30, 20));
    // The field itself where nothing covers it.
    EXPECT_EQ(frame.at(520, 280), game.world().field.playField.image.at(520, 280));
}

} // namespace
