// The keyboard everywhere: Tab through the cars in a fixed order and through a panel's buttons,
// Enter and Space on the focused one, Escape and F1, the sound keys, and the pause taking every
// input but going on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dump.h"
#include "app/game.h"
#include "app/keyboard_focus.h"
#include "ledger/temp_history.h"
#include "support/fixture.h"
#include "support/fonts.h"

namespace {

using app::Hit;
using app::Target;
using model::ControlId;
using model::Heading;
using model::Panel;
using ui::Key;

// A World whose twelve cars stand in the bays in the order the bays are listed, all drivable.
std::unique_ptr<testing_support::TestWorld> lotInBays() {
    auto t = testing_support::startedWorld();
    for (int i = 0; i < model::kCars; ++i) {
        model::Look& car = t->w().car(i);
        car.left = model::kCarBays[i].left;
        car.top = model::kCarBays[i].top;
        car.visible = true;
        car.enabled = true;
        t->w().heading(i) = Heading::right;
    }
    return t;
}

TEST(TabOrder, RowByRowFromTheTopLeftToRightLeavingOutWhatCannotBeChosen) {
    auto t = lotInBays();
    model::World& w = t->w();
    // The bays are listed column by column; Tab goes row by row.
    EXPECT_EQ(app::carsInTabOrder(w), (std::vector<int>{0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7, 11}));
    w.heading(5) = Heading::gone;
    w.car(6).enabled = false;
    w.car(7).visible = false;
    // A car turned up the road stands above every row.
    w.car(10).left = 292;
    w.car(10).top = 200;
    w.heading(10) = Heading::up;
    EXPECT_EQ(app::carsInTabOrder(w), (std::vector<int>{10, 0, 4, 8, 1, 9, 2, 3, 11}));

    struct Case {
        int from;
        bool back;
        int to;
    };
    const Case cases[] = {
        {0, false, 4},   {8, false, 1}, {11, false, 10}, {10, true, 11},
        {0, true, 10},   {5, false, 9}, {5, true, 1}, // gone: the cars beside where it stood
        {6, false, 3},   {6, true, 2},                // not enabled: the same
        {-1, false, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::nextCar(w, c.from, c.back), c.to)
            << "from " << c.from << (c.back ? " back" : "");

    for (int i = 0; i < model::kCars; ++i)
        w.car(i).enabled = false; // before the deal, or once play has stopped
    EXPECT_FALSE(app::nextCar(w, 0, false));
}

TEST(TabStops, ThePanelInFrontAndItsButtonsRowByRow) {
    auto t = testing_support::startedWorld();
    model::World& w = t->w();
    using Stops = std::vector<ControlId>;
    EXPECT_EQ(app::panelInFront(w), Panel::notice);
    EXPECT_EQ(app::tabStops(w, Panel::notice), Stops{ControlId::noticeOk});
    model::showPanel(w, Panel::notice, false);
    EXPECT_EQ(app::panelInFront(w), Panel::dayMenu);
    EXPECT_EQ(app::tabStops(w, Panel::dayMenu),
              (Stops{ControlId::newDay, ControlId::newBusiness, ControlId::quitForTheDay,
                     ControlId::history}));
    model::showPanel(w, Panel::rules, true);
    EXPECT_EQ(app::panelInFront(w), Panel::rules);
    EXPECT_EQ(app::tabStops(w, Panel::rules), Stops{ControlId::exitRules});
    model::showPanel(w, Panel::rules, false);
    model::showOnlyPanel(w, Panel::coverage);
    EXPECT_EQ(app::tabStops(w, Panel::coverage),
              (Stops{ControlId::coverageEntry, ControlId::coverageOk}));
    w.control(ControlId::coverageEntry).visible = false;
    EXPECT_EQ(app::tabStops(w, Panel::coverage), Stops{ControlId::coverageOk});
    model::hideCyclePanels(w);
    EXPECT_FALSE(app::panelInFront(w)); // the statistics and the clock take no keys
}

struct Player {
    render::Sprites sprites = testing_support::makeTestSprites();
    ui::AtlasFonts fonts = testing_support::gameFonts();
    services::RecordingServices services;
    app::Game game{sprites, services, fonts};

    explicit Player(const std::string& history) {
        services.history = history;
        services.seed(11);
        game.start();
    }
    model::World& w() { return game.world(); }
    static Hit control(ControlId id) { return {Target::control, static_cast<int>(id)}; }
    void click(Hit h) {
        const render::Rect r = *game.rectOf(h);
        game.mouseDown(r.x + r.w / 2, r.y + r.h / 2, 1);
        game.mouseUp(r.x + r.w / 2, r.y + r.h / 2, 1);
    }
    void key(Key k, bool shift = false) {
        game.key(k, shift);
        game.keyUp(k);
    }
    const ui::Control* focused() const { return game.focus(); }
    void openDay() {
        click(control(ControlId::noticeOk));
        click(control(ControlId::newDay));
        game.pressMessageOk();
        services.queued.assign(24, 0.5);
        click(control(ControlId::coverageOk));
        ASSERT_TRUE(w().state.dealt);
    }
};

// Each player keeps its business in a folder of its own.
struct KeyboardPlay : ::testing::Test {
    testing_support::TempFolder folder;
    std::unique_ptr<Player> make(const std::string& name = "player") {
        std::filesystem::create_directories(folder.dir / name);
        return std::make_unique<Player>((folder.dir / name / "bal.tvn").string());
    }
};

TEST_F(KeyboardPlay, TabChoosesTheNextCarAsAClickOnItDoes) {
    const auto tab = make("tab"), click = make("click");
    Player& byTab = *tab;
    Player& byClick = *click;
    byTab.openDay();
    byClick.openDay();
    byTab.key(Key::tab);
    const int chosen = byTab.w().state.selectedCar;
    EXPECT_EQ(chosen, *app::nextCar(byClick.w(), 0, false));
    byClick.click({Target::car, chosen});
    EXPECT_EQ(app::dump(byTab.w()).str(), app::dump(byClick.w()).str());
    byTab.key(Key::tab, true);
    EXPECT_EQ(byTab.w().state.selectedCar, 0);
}

TEST_F(KeyboardPlay, TabWalksAPanelsButtonsAndEnterOrSpacePressesTheFocusedOne) {
    const auto player = make();
    Player& p = *player;
    // The notice's OK has the focus from the start, and keeps it over Tab: it is the only stop.
    EXPECT_EQ(p.focused(), &p.w().widget(ControlId::noticeOk));
    p.key(Key::tab);
    EXPECT_EQ(p.focused(), &p.w().widget(ControlId::noticeOk));
    p.key(Key::space);
    EXPECT_FALSE(p.w().panel(Panel::notice).visible);
    // The next panel in front gives the focus to its first button.
    EXPECT_EQ(p.focused(), &p.w().widget(ControlId::newDay));
    for (ControlId next : {ControlId::newBusiness, ControlId::quitForTheDay, ControlId::history,
                           ControlId::newDay}) {
        p.key(Key::tab);
        EXPECT_EQ(p.focused(), &p.w().widget(next));
    }
    p.key(Key::tab, true);
    EXPECT_EQ(p.focused(), &p.w().widget(ControlId::history));
    p.key(Key::enter);
    EXPECT_TRUE(p.w().historyShown);
    p.key(Key::escape);
    EXPECT_FALSE(p.w().historyShown);
    p.key(Key::tab);
    p.key(Key::enter);
    ASSERT_EQ(p.w().messages.size(), 1u); // no history file yet
    p.key(Key::enter);
    // The coverage form: the entry first, then its OK; typing goes only to a focused entry.
    ASSERT_TRUE(p.w().panel(Panel::coverage).visible);
    EXPECT_EQ(p.focused(), &p.w().widget(ControlId::coverageEntry));
    p.key(Key::tab);
    EXPECT_EQ(p.focused(), &p.w().widget(ControlId::coverageOk));
    p.game.typeText("7");
    EXPECT_EQ(p.w().control(ControlId::coverageEntry).text, "0");
    p.key(Key::tab, true);
    p.game.typeText("25"); // the entry's text is selected as it regains the focus
    p.key(Key::tab);
    p.key(Key::enter);
    EXPECT_EQ(p.w().state.premium, 25);
    EXPECT_TRUE(p.w().state.dealt);
    EXPECT_EQ(p.focused(), nullptr); // nothing of a panel in front: Tab chooses cars now
}

TEST_F(KeyboardPlay, EscapeOpensTheDayMenuInPlayAndLeavesTheRulesAndF1OpensThem) {
    const auto player = make();
    Player& p = *player;
    p.openDay();
    p.key(Key::escape);
    EXPECT_TRUE(p.w().panel(Panel::dayMenu).visible);
    EXPECT_EQ(p.w().state.dayEnd, model::DayEnd::none); // the day goes on behind it
    p.key(Key::rules);
    EXPECT_TRUE(p.w().panel(Panel::rules).visible);
    EXPECT_FALSE(model::timerOn(p.w(), model::TimerId::waitClock));
    p.key(Key::escape);
    EXPECT_FALSE(p.w().panel(Panel::rules).visible);
    EXPECT_TRUE(p.w().panel(Panel::dayMenu).visible);
    p.key(Key::escape); // back to the day, which went on behind the menu
    EXPECT_FALSE(p.w().panel(Panel::dayMenu).visible);
    EXPECT_EQ(p.w().state.dayEnd, model::DayEnd::none);
    EXPECT_EQ(p.focused(), nullptr);
}

TEST_F(KeyboardPlay, TheSoundKeysReachTheSoundService) {
    const auto player = make();
    Player& p = *player;
    using L = services::SoundLevel;
    const std::pair<Key, L> presses[] = {
        {Key::mute, {100, true}}, {Key::volumeUp, {100, true}},   {Key::volumeDown, {90, true}},
        {Key::mute, {90, false}}, {Key::volumeDown, {80, false}},
    };
    for (const auto& [k, level] : presses) {
        p.key(k);
        ASSERT_FALSE(p.services.levels.empty());
        EXPECT_EQ(p.services.levels.back(), level);
        EXPECT_EQ(p.w().sound, level);
    }
    p.game.setSoundLevel({250, false});
    EXPECT_EQ(p.services.levels.back(), (L{100, false}));
    p.game.setSoundLevel({-5, true});
    EXPECT_EQ(p.services.levels.back(), (L{0, true}));
}

TEST_F(KeyboardPlay, PausedTheGameTakesNoInputButGoesOnFromAClick) {
    const auto player = make();
    Player& p = *player;
    p.game.focusLost(); // no day under way: nothing to pause
    EXPECT_FALSE(p.w().paused);
    p.openDay();
    p.key(Key::pause);
    ASSERT_TRUE(p.w().paused);
    const std::string before = app::dump(p.w()).str();
    p.game.mouseDown(190, 300, 1); // a car under the pause box: chosen by nothing
    p.game.mouseMove(200, 310);
    EXPECT_EQ(app::dump(p.w()).str(), before);
    p.game.mouseUp(190, 300, 1);
    EXPECT_FALSE(p.w().paused);
    EXPECT_EQ(p.w().state.selectedCar, 0);
    // Losing the focus pauses; a key held before keeps steering nothing after.
    p.game.focusLost();
    EXPECT_TRUE(p.w().paused);
    p.game.typeText("123");
    p.key(Key::tab);
    EXPECT_EQ(p.w().state.selectedCar, 0);
    p.key(Key::enter);
    EXPECT_FALSE(p.w().paused);
    // A button pressed before the pause and let go behind it pops up without being clicked.
    const render::Rect rules = *p.game.rectOf(Player::control(ControlId::rulesHotSpot));
    p.game.mouseDown(rules.x + 2, rules.y + 2, 1);
    p.key(Key::pause);
    p.game.mouseUp(rules.x + 2, rules.y + 2, 1);
    EXPECT_FALSE(p.w().panel(Panel::rules).visible);
    EXPECT_TRUE(p.w().paused);
    const render::Rect quit = *p.game.rectOf(Player::control(ControlId::quitHotSpot));
    p.key(Key::pause);
    p.game.mouseDown(quit.x + 2, quit.y + 2, 1);
    p.game.focusLost();
    p.game.mouseUp(quit.x + 2, quit.y + 2, 1);
    EXPECT_FALSE(p.w().panel(Panel::dayMenu).visible);
}

} // namespace
