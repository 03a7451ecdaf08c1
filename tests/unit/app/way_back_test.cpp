// The ways back from the day menu's choices, against a twin that never took them: the day
// shown and played after going back is the twin's, to the field and to the pixel.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/dump.h"
#include "app/game.h"
#include "storage/memory_storage.h"
#include "support/fixture.h"
#include "support/fonts.h"

namespace {

using app::Hit;
using app::Target;
using model::ControlId;
using model::Panel;
using ui::Key;

constexpr const char* kBusiness = "658\r\n30\r\n4\r\n1\r\n";

// A player of a business of 658 dollars, 30 of coverage, 4 days played at 1 location, with the
// same draws as every other: two of them play the same day.
struct Player {
    render::Sprites sprites = testing_support::makeTestSprites();
    ui::AtlasFonts fonts = testing_support::gameFonts();
    storage::MemoryStorage files;
    services::RecordingServices services;
    app::Game game{sprites, services, fonts};

    explicit Player(bool withBusiness = true) {
        if (withBusiness) files.files["bal.tvn"] = kBusiness;
        services.keptFiles = &files;
        services.seed(5);
        game.start();
    }
    model::World& w() { return game.world(); }
    static Hit control(ControlId id) { return {Target::control, static_cast<int>(id)}; }
    void click(ControlId id) {
        const render::Rect r = *game.rectOf(control(id));
        game.mouseDown(r.x + r.w / 2, r.y + r.h / 2, 1);
        game.mouseUp(r.x + r.w / 2, r.y + r.h / 2, 1);
    }
    void key(Key k) {
        game.key(k, false);
        game.keyUp(k);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            game.step();
    }
    bool shows(ControlId id) { return w().control(id).visible; }
    // Day 5 dealt and played a while: faces on the cars, the street traffic under way.
    void playDay() {
        click(ControlId::noticeOk);
        click(ControlId::newDay);
        click(ControlId::coverageOk);
        ASSERT_TRUE(w().state.dealt);
        steps(150);
    }
    std::string dumped() { return app::dump(w()).str(); }
    // The whole field as the player sees it, as bytes.
    std::string picture() {
        render::Bitmap frame;
        game.render(frame);
        const auto* px = reinterpret_cast<const char*>(frame.data());
        return std::string(px, static_cast<size_t>(frame.width()) * frame.height() * 3);
    }
};

// The dump without the clock, for a twin whose day stood still while the other's did.
std::string withoutClock(const std::string& dumped) {
    const size_t state = dumped.find("\"state\"");
    return dumped.substr(state);
}

TEST(WayBack, TheDayMenuOpenedInPlayClosesAndTheDayIsTheTwinsThatNeverOpenedIt) {
    Player back, twin;
    back.playDay();
    twin.playDay();
    back.key(Key::escape);
    ASSERT_TRUE(back.w().panel(Panel::dayMenu).visible);
    EXPECT_TRUE(back.shows(ControlId::backToDay));
    back.steps(700); // the faces come off behind the menu, the traffic goes on
    twin.steps(700);
    back.key(Key::escape);
    EXPECT_FALSE(back.w().panel(Panel::dayMenu).visible);
    EXPECT_FALSE(back.shows(ControlId::backToDay));
    EXPECT_EQ(back.dumped(), twin.dumped());
    // The QUIT hot spot over the end-of-day title: the title it set is taken back too.
    back.w().control(ControlId::dayMenuTitle).text = "You Have Reached The End Of Day 4. Do";
    twin.w().control(ControlId::dayMenuTitle).text = "You Have Reached The End Of Day 4. Do";
    back.click(ControlId::quitHotSpot);
    back.steps(300);
    twin.steps(300);
    back.click(ControlId::backToDay);
    EXPECT_EQ(back.dumped(), twin.dumped());
    EXPECT_EQ(back.picture(), twin.picture());
}

TEST(WayBack, ANewBusinessTakenBackLeavesTheBusinessAndItsDayAsTheyStood) {
    Player back, twin;
    back.playDay();
    twin.playDay();
    back.key(Key::escape);
    back.click(ControlId::newBusiness);
    ASSERT_TRUE(back.w().panel(Panel::coverage).visible);
    EXPECT_EQ(back.w().state.beginningBalance, 200);
    EXPECT_TRUE(back.shows(ControlId::backToMenu));
    back.game.typeText("150");
    back.key(Key::pause); // nothing to pause: the dropped day stands still
    EXPECT_FALSE(back.w().paused);
    back.steps(500); // and books nothing meanwhile
    back.key(Key::escape);
    EXPECT_TRUE(back.w().panel(Panel::dayMenu).visible);
    EXPECT_TRUE(back.shows(ControlId::backToDay)); // the menu as it stood, its way back too
    back.key(Key::escape);
    EXPECT_EQ(withoutClock(back.dumped()), withoutClock(twin.dumped()));
    // From here the two days go the same way, and nothing was written for either.
    back.steps(900);
    twin.steps(900);
    EXPECT_EQ(withoutClock(back.dumped()), withoutClock(twin.dumped()));
    EXPECT_EQ(back.picture(), twin.picture());
    EXPECT_EQ(back.files.files, twin.files.files);
    EXPECT_EQ(back.files.files.at("bal.tvn"), kBusiness);
}

TEST(WayBack, AnArrowLetGoOfOnThePanelIsLetGoOfInTheDayTakenBack) {
    Player back, twin;
    for (Player* p : {&back, &twin}) {
        p->playDay();
        p->game.key(Key::right, false); // car 0 drives out of its bay, held by the key
        p->steps(4);
    }
    back.key(Key::escape);
    back.steps(3);
    twin.steps(3);
    back.click(ControlId::newBusiness);
    back.game.keyUp(Key::right);
    twin.game.keyUp(Key::right);
    back.steps(200);
    back.key(Key::escape);
    back.key(Key::escape);
    EXPECT_FALSE(model::timerOn(back.w(), model::TimerId::drive));
    back.steps(300);
    twin.steps(300);
    EXPECT_EQ(withoutClock(back.dumped()), withoutClock(twin.dumped()));
}

TEST(WayBack, OnlyAClickThatChangedNothingForGoodCanBeTakenBack) {
    // Start A New Day with no file: the fallback wrote a new business, which is not taken back.
    Player fresh(false);
    fresh.click(ControlId::noticeOk);
    fresh.click(ControlId::newDay);
    fresh.game.pressMessageOk();
    EXPECT_TRUE(fresh.w().panel(Panel::coverage).visible);
    EXPECT_FALSE(fresh.shows(ControlId::backToMenu));
    fresh.key(Key::escape);
    EXPECT_TRUE(fresh.w().panel(Panel::coverage).visible);

    // Start A New Day with customers waiting: charged and written.
    Player p;
    p.playDay();
    p.key(Key::escape);
    p.click(ControlId::newDay);
    p.game.pressMessageOk();
    EXPECT_FALSE(p.shows(ControlId::backToMenu));
    p.click(ControlId::backToMenu); // hidden: the click lands on the panel
    EXPECT_TRUE(p.w().panel(Panel::coverage).visible);
    EXPECT_EQ(p.files.files.at("bal.tvn"), "638\r\n30\r\n5\r\n1\r\n");
}

TEST(WayBack, ARuleThatChangesTheMenuEndsItsWayBack) {
    struct Case {
        const char* what;
        std::function<void(model::World&)> rule;
    };
    const Case cases[] = {
        {"the bus left",
         [](model::World& w) {
             model::setText(w, ControlId::dayMenuTitle,
                            "You Have Reached The End Of Day 5. Do You Want To");
         }},
        {"a new location", [](model::World& w) { model::showOnlyPanel(w, Panel::newLocation); }},
        {"a closure", [](model::World& w) { model::showOnlyPanel(w, Panel::bankruptcy); }},
    };
    for (const Case& c : cases) {
        Player p;
        p.playDay();
        p.key(Key::escape);
        c.rule(p.w());
        p.game.step();
        EXPECT_FALSE(p.shows(ControlId::backToDay)) << c.what;
        const std::string before = p.dumped();
        p.key(Key::escape);
        EXPECT_EQ(p.dumped(), before) << c.what;
    }
}

} // namespace
