// What the rules hand to the scene, read as values without drawing anything: the effects a rule
// gives stay in w.effects, in the order given, until the game carries them out.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "ledger/history.h"
#include "ledger/ledger.h"
#include "ledger/temp_history.h"
#include "lot/day.h"
#include "lot/lot_fixture.h"
#include "model/effect.h"

namespace {

using model::Effect;
using Layer = model::Ground;
using model::View;
using services::Sound;

// The rules' effects from here on, which nothing carries out until the game shows the Play.
std::vector<Effect>& detachScene(model::World& w) {
    testing_support::shown(w);
    return w.effects.list;
}

TEST(Effects, DrivingIntoTheNeighbourDrawsTheCarBackAndChargesAtRelease) {
    auto t = lot_testing::dayWorld();
    model::World& w = t->w();
    lot::selectCar(w, 0);
    lot::pressArrow(w, lot::Arrow::sideways, lot::kRightButton);
    for (int k = 0; k < 3; ++k) // 2, 7, 12, 17: one more step reaches the car at 132
        lot::driveStep(w);
    ASSERT_EQ(w.car(0).left, 17);
    const int top = w.car(0).top;

    std::vector<Effect>& effects = detachScene(w);
    lot::driveStep(w);
    // Drawn where it would go, then, bumped, drawn back where it stands; nothing charged yet.
    EXPECT_EQ(effects,
              (std::vector<Effect>{model::ComposeCar{0, Layer::scene, 22, top, View::right},
                                   model::ComposeCar{0, Layer::scene, 17, top, View::right}}));
    EXPECT_EQ(w.car(0).left, 17);
    EXPECT_EQ(t->s().collisionCost, 0);

    effects.clear();
    lot::releaseArrow(w);
    EXPECT_EQ(effects, (std::vector<Effect>{model::PlaySound{Sound::bumphorn}}));
    EXPECT_EQ(t->s().collisionCost, 50);
}

TEST(Effects, AClosureThatCannotBeSavedHornsFirstThenTells) {
    testing_support::TempFolder tmp;
    auto t = lot_testing::dayWorld();
    model::World& w = t->w();
    t->services.history = (tmp.dir / "no such folder" / "bal.tvn").string();
    t->s().beginningBalance = -49990;

    std::vector<Effect>& effects = detachScene(w);
    ledger::book(w, model::Event::bump);
    // The horn, the day closed as it stood (in debt, before the closure starts afresh), then the
    // closed location's history asked to be saved.
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(effects[0], Effect{model::PlaySound{Sound::bumphorn}});
    const auto* closed = std::get_if<model::DayClosed>(&effects[1]);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->how, model::DayClosing::bankrupt);
    EXPECT_EQ(closed->state.endingBalance, -50040);
    EXPECT_EQ(effects[2], (Effect{model::SaveHistory{{200, 0, 0, t->s().locations}}}));
    EXPECT_TRUE(w.panel(model::Panel::bankruptcy).visible);
    // Nothing is written until the game carries the effects out; then the failure is told.
    EXPECT_TRUE(w.messages.empty());
    testing_support::shown(w);
    EXPECT_EQ(w.messages,
              (std::deque<std::string>{"The Business History File Could Not Be Saved."}));
    EXPECT_EQ(w.messageLog,
              (std::vector<std::string>{"The Business History File Could Not Be Saved."}));
}

struct FallbackCase {
    const char* name;
    bool folderInTheWay; // a folder where the file should be: nothing to read, nothing written
    std::vector<std::string> messages;
};

TEST(Effects, AMissingHistoryIsToldBeforeItsReplacementFails) {
    const std::string notFound =
        "Business History File Could Not Be Found.\r\nProceeding As A New Business";
    const std::string notSaved = "The Business History File Could Not Be Saved.";
    const FallbackCase cases[] = {
        {"no file", false, {notFound}},
        {"a folder", true, {notFound, notSaved}},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempFolder tmp;
        auto t = testing_support::startedWorld();
        t->services.history = tmp.history();
        if (c.folderInTheWay) std::filesystem::create_directory(tmp.history());
        std::vector<Effect>& effects = detachScene(t->w());
        // Nothing could be read: the rule tells it and asks for a new business's file in place
        // of whatever is there.
        ledger::takeHistoryForNewDay(t->w(), model::HistoryLines{});
        EXPECT_EQ(effects, (std::vector<Effect>{model::ShowMessage{notFound},
                                                model::SaveHistory{{200, 0, 1, 1}, true}}));
        testing_support::shown(t->w());
        EXPECT_EQ(t->w().messageLog, c.messages);
        EXPECT_EQ(std::filesystem::is_regular_file(tmp.history()), !c.folderInTheWay);
    }
}

TEST(Effects, ANewDayPostsTheFacesAfterEveryCarIsParked) {
    auto t = testing_support::startedWorld();
    model::World& w = t->w();
    std::vector<Effect>& effects = detachScene(w);
    lot::startDay(w);

    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), Effect{model::ResetScene{}});
    // The last twelve put each customer's face on the car they were dealt; a park after them
    // would paint a face over.
    ASSERT_GE(effects.size(), 12u);
    const size_t faces = effects.size() - 12;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(effects[faces + i], (Effect{model::PostFace{i, t->s().ownedCar[i]}}));
    for (size_t k = 0; k < faces; ++k)
        EXPECT_FALSE(std::holds_alternative<model::PostFace>(effects[k])) << "effect " << k;
    // Every car is parked, and committed, once before the deal and twice in it.
    int commits = 0;
    for (const Effect& e : effects)
        commits += std::holds_alternative<model::CommitCar>(e);
    EXPECT_EQ(commits, 12 + 24);
}

} // namespace
