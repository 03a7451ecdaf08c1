// The arrow keys steer through the game's own input routing, as the mouse on the arrows does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/dump.h"
#include "app/game.h"
#include "json_read.h"
#include "ledger/temp_history.h"
#include "support/fixture.h"
#include "support/fonts.h"

namespace {

using app::Hit;
using app::Target;
using model::ControlId;
using model::Panel;
using model::TimerId;

// A game with a day under way and the car of the first bay row's left bay selected; its front
// reaches the road after about 19 drive steps to the right.
struct Player {
    Player(const render::Sprites& sprites, ui::Fonts& fonts, const std::string& history)
        : game(sprites, services, fonts) {
        services.history = history;
        services.seed(7); // the street traffic draws alike in every game
        game.start();
        click(centre(control(ControlId::noticeOk)));
        click(centre(control(ControlId::newDay)));
        game.pressMessageOk(); // no history file yet
        game.typeText("30");
        services.queued.assign(24, 0.5);
        game.key(ui::Key::enter, false);
        const Hit car = *game.hitAt(132 + 58, 285 + 20);
        carIndex = car.index;
        click(centre(car));
    }
    static Hit control(ControlId id) { return {Target::control, static_cast<int>(id)}; }
    std::pair<int, int> centre(Hit h) const {
        const render::Rect r = *game.rectOf(h);
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void click(std::pair<int, int> at) {
        game.mouseDown(at.first, at.second, 1);
        game.mouseUp(at.first, at.second, 1);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            game.step();
    }
    const render::Box& car() const { return game.world().carBox(carIndex); }
    bool driving() const { return model::timerOn(game.world(), TimerId::drive); }

    services::RecordingServices services;
    app::Game game;
    int carIndex = 0;
};

struct SteeringKeys : ::testing::Test {
    render::Sprites sprites = testing_support::makeTestSprites();
    ui::AtlasFonts fonts = testing_support::gameFonts();
    testing_support::TempFolder folder;
    std::unique_ptr<Player> make(const std::string& name) {
        std::filesystem::create_directories(folder.dir / name);
        return std::make_unique<Player>(sprites, fonts, (folder.dir / name / "bal.tvn").string());
    }
};

TEST_F(SteeringKeys, HeldKeysDriveAsTheMouseOnTheArrowsAndRepeatsChangeNothing) {
    auto mouse = make("mouse");
    auto keys = make("keys");
    const auto sideways = mouse->centre(Player::control(ControlId::sidewaysArrow));
    const auto up = mouse->centre(Player::control(ControlId::upArrow));
    const int startLeft = mouse->car().left;
    // Two steps left, right to the road, then up to the delivery spot, where the car stops and
    // waits for its customer however long the key is held. The keyboard repeats a held key
    // every other step; a repeat taken for a press would drive the car on.
    struct Hold {
        ui::Key key;
        int button;
        std::pair<int, int> at;
        int steps;
    };
    const Hold holds[] = {
        {ui::Key::left, 1, sideways, 2},
        {ui::Key::right, 2, sideways, 21},
        {ui::Key::up, 1, up, 120},
    };
    for (const Hold& h : holds) {
        mouse->game.mouseDown(h.at.first, h.at.second, h.button);
        keys->game.key(h.key, false);
        for (int i = 0; i < h.steps; ++i) {
            mouse->steps(1);
            keys->steps(1);
            if (i % 2 == 1) keys->game.key(h.key, false);
        }
        mouse->game.mouseUp(h.at.first, h.at.second, h.button);
        keys->game.keyUp(h.key);
        EXPECT_FALSE(keys->driving());
        EXPECT_EQ(
            app::firstDifference(app::dump(keys->game.world()), app::dump(mouse->game.world())),
            std::nullopt)
            << "after the hold of " << h.steps << " steps";
    }
    EXPECT_NE(mouse->car().left, startLeft);
    EXPECT_EQ(keys->game.world().state.direction, model::Heading::up);
    EXPECT_LT(keys->car().top, 285); // up the road
}

TEST_F(SteeringKeys, OneDeviceSteersUntilBothAreReleased) {
    auto p = make("both");
    const auto [ax, ay] = p->centre(Player::control(ControlId::sidewaysArrow));

    // The mouse drives right; the Left key held meanwhile does nothing, even after the mouse
    // lets go, until it is pressed afresh.
    p->game.mouseDown(ax, ay, 2);
    p->steps(2);
    p->game.key(ui::Key::left, false);
    p->steps(2);
    EXPECT_EQ(p->game.world().state.direction, model::Heading::right);
    p->game.keyUp(ui::Key::left);
    EXPECT_TRUE(p->driving()); // the release of a key that steered nothing stops nothing
    p->game.key(ui::Key::left, false);
    p->game.mouseUp(ax, ay, 2);
    EXPECT_FALSE(p->driving());
    p->game.key(ui::Key::left, false); // the keyboard's repeat of the held key
    EXPECT_FALSE(p->driving());
    p->game.keyUp(ui::Key::left);
    const int left = p->car().left;

    // The Right key drives; the mouse on the arrow meanwhile does nothing, its release stops
    // nothing, and a key pressed while the mouse still holds the arrow does nothing either.
    p->game.key(ui::Key::right, false);
    p->steps(1);
    p->game.mouseDown(ax, ay, 1);
    p->steps(1);
    EXPECT_EQ(p->game.world().state.direction, model::Heading::right);
    p->game.mouseUp(ax, ay, 1);
    EXPECT_TRUE(p->driving());
    p->game.mouseDown(ax, ay, 1);
    p->game.keyUp(ui::Key::right);
    EXPECT_FALSE(p->driving());
    p->game.key(ui::Key::up, false);
    EXPECT_FALSE(p->driving());
    p->game.keyUp(ui::Key::up);
    p->game.mouseUp(ax, ay, 1);
    EXPECT_EQ(p->car().left, left + 2 * 5);

    // Both released: either steers again.
    p->game.key(ui::Key::left, false);
    EXPECT_TRUE(p->driving());
    EXPECT_EQ(p->game.world().state.direction, model::Heading::left);
    p->game.keyUp(ui::Key::left);
    EXPECT_FALSE(p->driving());
}

TEST_F(SteeringKeys, KeysGoElsewhereWhileAnEntryMessageOrPanelTakesThem) {
    // A message box, the rules screen or a panel over the arrows: the car stays.
    struct Case {
        const char* what;
        std::function<void(Player&)> show;
    };
    const Case cases[] = {
        {"message box", [](Player& p) { model::showMessage(p.game.world(), {"Hello"}); }},
        {"rules screen",
         [](Player& p) { p.click(p.centre(Player::control(ControlId::rulesHotSpot))); }},
        {"day menu", [](Player& p) { p.click(p.centre(Player::control(ControlId::quitHotSpot))); }},
        {"arrows disabled",
         [](Player& p) { p.game.world().control(ControlId::sidewaysArrow).enabled = false; }},
    };
    for (const Case& c : cases) {
        auto p = make(c.what);
        c.show(*p);
        const int left = p->car().left;
        p->game.key(ui::Key::right, false);
        p->steps(4);
        p->game.keyUp(ui::Key::right);
        EXPECT_FALSE(p->driving()) << c.what;
        EXPECT_EQ(p->car().left, left) << c.what;
    }

    // With the coverage entry focused, Left moves its caret; held on after the entry's OK, the
    // key steers nothing until it is pressed again.
    auto p = make("entry");
    app::Game& g = p->game;
    p->click(p->centre(Player::control(ControlId::quitHotSpot)));
    p->click(p->centre(Player::control(ControlId::newDay)));
    while (g.pressMessageOk()) {
    } // the penalty for the customers left waiting
    ASSERT_TRUE(g.world().panel(Panel::coverage).visible);
    const ui::Control& entry = g.world().widget(ControlId::coverageEntry);
    g.typeText("45");
    g.key(ui::Key::left, false);
    EXPECT_EQ(entry.caret, 1);
    EXPECT_FALSE(p->driving());
    p->services.queued.assign(24, 0.5);
    g.key(ui::Key::enter, false);
    ASSERT_FALSE(g.world().panel(Panel::coverage).visible);
    p->click(p->centre(Hit{Target::car, p->carIndex}));
    g.key(ui::Key::left, false); // the repeat of the key held since the entry
    EXPECT_FALSE(p->driving());
    g.keyUp(ui::Key::left);
    g.key(ui::Key::right, false);
    EXPECT_TRUE(p->driving());
}

} // namespace
