// The frame at every scale: drawn natively (not magnified), the same layout and line breaks as at
// 1x, leftovers kept exact across a change of scale, and only what changed drawn again.

#include <gtest/gtest.h>

#include "app/apply_effects.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/overlays.h"
#include "app/screen.h"
#include "assets/catalogue.h"
#include "assets/png_file.h"
#include "lot/geometry.h"
#include "model/timing.h"
#include "support/fixture.h"
#include "support/fonts.h"
#include "ui/draw.h"
#include "ui/text.h"

namespace {

using app::Hit;
using app::Target;
using model::ControlId;
using model::Panel;
using render::Bitmap;
using render::Rect;

ui::AtlasFonts& fonts() {
    static ui::AtlasFonts g = testing_support::gameFonts();
    return g;
}

// The game's own art, each scale loaded once for the whole run.
assets::Catalogue& art() {
    static assets::Catalogue a(TOVRIN_SOURCE_DIR "/assets", assets::readFile);
    return a;
}

const render::Sprites& artAt(int k) {
    const render::Sprites* sp = art().sprites(k);
    if (!sp) {
        ADD_FAILURE() << art().error(k);
        std::abort();
    }
    return *sp;
}

// A car's box with the outline the screen draws round it while it is selected.
Rect withOutline(const model::World& w, int car) {
    Rect r = w.carBox(car).outer();
    for (const app::Outline& o : app::carOutlines(w))
        if (o.car == car) r = render::unite(r, o.rect);
    return r;
}

bool samePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + static_cast<size_t>(a.width()) * a.height() * 3,
                      b.data());
}

// A game on the real art (or on the test sprites), with its history file in a folder of its own.
struct ScreenFixture : ::testing::Test {
    render::Sprites testSprites = testing_support::makeTestSprites();
    services::RecordingServices services;
    bool realArt = true;
    std::unique_ptr<app::Game> game;
    std::filesystem::path dir;

    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() /
            ("tovrin-screen-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        services.history = (dir / "bal.tvn").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void begin(bool real) {
        std::filesystem::remove(services.history);
        realArt = real;
        game = std::make_unique<app::Game>(real ? artAt(1) : testSprites, services, fonts());
        game->start();
    }
    const render::Sprites& sprites(int k) { return realArt ? artAt(k) : testSprites; }
    model::World& w() { return game->world(); }

    Bitmap frame(int k) {
        Bitmap f;
        game->render(f, k, sprites(k));
        return f;
    }
    void pressAt(Hit h, int button) {
        const Rect r = *game->rectOf(h);
        game->mouseDown(r.x + r.w / 2, r.y + r.h / 2, button);
    }
    void releaseAt(Hit h, int button) {
        const Rect r = *game->rectOf(h);
        game->mouseUp(r.x + r.w / 2, r.y + r.h / 2, button);
    }
    void click(Hit h) {
        pressAt(h, 1);
        releaseAt(h, 1);
    }
    static Hit control(ControlId id) { return {Target::control, static_cast<int>(id)}; }
    // A first day opened with $30 of coverage, dealt by draws of 0.5.
    void openDay() {
        click(control(ControlId::noticeOk));
        click(control(ControlId::newDay));
        ASSERT_TRUE(game->pressMessageOk());
        game->typeText("30");
        services.queued.assign(24, 0.5);
        game->key(ui::Key::enter, false);
        ASSERT_TRUE(w().state.dayOpen);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            game->step();
    }
};

// The 2x frame, each 2 x 2 block averaged, against the 1x frame: the mean difference of a
// channel, and the share of blocks that are not one colour inside `area`.
struct Reduced {
    double meanDiff = 0;
    double mixedBlocks = 0;
};
Reduced reduce(const Bitmap& one, const Bitmap& two, Rect area) {
    Reduced out;
    long total = 0, blocks = 0, mixed = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const render::Rgb a = two.at(2 * x, 2 * y), b = two.at(2 * x + 1, 2 * y);
            const render::Rgb c = two.at(2 * x, 2 * y + 1), d = two.at(2 * x + 1, 2 * y + 1);
            const render::Rgb o = one.at(x, y);
            total += std::abs((a.r + b.r + c.r + d.r) / 4 - o.r) +
                     std::abs((a.g + b.g + c.g + d.g) / 4 - o.g) +
                     std::abs((a.b + b.b + c.b + d.b) / 4 - o.b);
            ++blocks;
            mixed += !(a == b && a == c && a == d);
        }
    out.meanDiff = static_cast<double>(total) / (3.0 * static_cast<double>(blocks));
    out.mixedBlocks = static_cast<double>(mixed) / static_cast<double>(blocks);
    return out;
}

// The bounding box of the dark pixels (text ink) in `area` of a picture.
Rect inkBox(const Bitmap& b, Rect area) {
    Rect box;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            const render::Rgb p = b.at(x, y);
            if (p.r < 80 && p.g < 80 && p.b < 80) box = render::unite(box, {x, y, 1, 1});
        }
    return box;
}

TEST_F(ScreenFixture, TheTwoTimesFrameShowsTheSameSceneDrawnAnewNotMagnified) {
    begin(true);
    const Bitmap one = frame(1), two = frame(2);
    ASSERT_EQ(two.width(), 1280);
    ASSERT_EQ(two.height(), 960);
    // The same layout: averaged down, the 2x frame is close to the 1x one (the 2x frame moved by
    // one field pixel differs by 18 a channel).
    EXPECT_LT(reduce(one, two, render::kFieldRect).meanDiff, 9.0);
    struct Case {
        const char* what;
        Rect area;
        bool text;
    };
    const Case cases[] = {
        {"the statistics titles", {5, 5, 120, 100}, true},
        {"the notice's text", {150, 6, 330, 40}, true},
        {"a parked car", {0, 285, 117, 40}, false},
        {"a customer", {10, 153, 48, 123}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Text and outlines have detail a magnified 1x frame cannot have (there, every block
        // is one colour).
        EXPECT_GT(reduce(one, two, c.area).mixedBlocks, 0.3);
        if (c.text) {
            // The text covers the same place, twice as large.
            const Rect a = inkBox(one, c.area), b = inkBox(two, render::atScale(c.area, 2));
            EXPECT_NEAR(b.x, 2 * a.x, 3);
            EXPECT_NEAR(b.y, 2 * a.y, 3);
            EXPECT_NEAR(b.w, 2 * a.w, 0.05 * 2 * a.w);
            EXPECT_NEAR(b.h, 2 * a.h, 4);
        } else {
            EXPECT_LT(reduce(one, two, c.area).meanDiff, 10.0);
        }
    }
    Bitmap magnified(1280, 960);
    render::draw(magnified, {0, 0, 1280, 960}, one, {0, 0, 640, 480}, render::Rop::copy);
    EXPECT_EQ(reduce(one, magnified, {5, 5, 120, 100}).mixedBlocks, 0.0);
}

// Rows of a picture holding ink darker than the background, grouped into bands.
std::vector<std::pair<int, int>> inkBands(const Bitmap& b) {
    std::vector<std::pair<int, int>> bands;
    bool in = false;
    for (int y = 0; y < b.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < b.width() && !ink; ++x)
            ink = b.at(x, y).r < 128;
        if (ink && !in) bands.push_back({y, y});
        if (ink) bands.back().second = y;
        in = ink;
    }
    return bands;
}

TEST(ScreenText, ACaptionBreaksIntoTheSameLinesAtEveryScale) {
    ui::Control c;
    c.kind = ui::Kind::label;
    c.rect = {0, 0, 300, 200};
    c.text = model::withPrices(model::kCoverageInstructions);
    c.font = ui::Font{"Arial", 9, true, false};
    std::vector<std::pair<int, int>> first;
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        Bitmap b(300 * k, 200 * k, render::kWhite);
        ui::drawControl(ui::Canvas{b, k}, {0, 0, 300, 200}, 0, 0, c, fonts(), false);
        const auto bands = inkBands(b);
        if (k == 1) {
            first = bands;
            ASSERT_GE(first.size(), 5u);
            continue;
        }
        // Every line where the 1x line lies, k times as far down (give or take the glyphs'
        // own rendering at the larger size).
        ASSERT_EQ(bands.size(), first.size());
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_NEAR(bands[i].first, k * first[i].first, k + 1) << "line " << i;
            EXPECT_NEAR(bands[i].second, k * first[i].second + k - 1, 2 * k) << "line " << i;
        }
    }
}

TEST_F(ScreenFixture, LeftoversStayExactWhenTheScaleChangesMidDay) {
    begin(true);
    openDay();
    // A car refused at the road keeps its frame; its owner's face is posted on it.
    const int car = 5;
    click({Target::car, car});
    pressAt(control(ControlId::upArrow), 1);
    releaseAt(control(ControlId::upArrow), 1);
    ASSERT_TRUE(w().car(car).framed);
    ASSERT_EQ(w().state.phase, model::Phase::eraseFaces); // the faces are still up

    app::Screen screen;
    screen.draw(*game, 1, sprites(1));
    screen.draw(*game, 2, sprites(2));
    // At 2x the face on a car is the 2x picture of its owner, the grass it stood on included.
    const Bitmap carAt2 = render::pictureOf(w().carBox(car), sprites(2), 2);
    const int owner = [&] {
        for (int i = 0; i < 12; ++i)
            if (w().state.ownedCar[i] == car) return i;
        return -1;
    }();
    ASSERT_GE(owner, 0);
    const Bitmap faceAt2 = render::pictureAt(w().customerBox(owner).base, 2, sprites(2));
    for (int y = 0; y < 80; y += 3)
        for (int x = 0; x < 96; x += 3)
            ASSERT_EQ(carAt2.at(x, y), faceAt2.at(x, y)) << x << "," << y;
    // The frame of the refused car, two field pixels wide, is four real pixels at 2x.
    const render::Box& b = w().carBox(car);
    const Bitmap& shown = screen.frame();
    EXPECT_EQ(shown.at(2 * b.left + 40, 2 * b.top + 1), ui::kShadow);
    EXPECT_EQ(shown.at(2 * b.left + 40, 2 * b.top + 2), render::kBlack);
    EXPECT_EQ(shown.at(2 * b.left + 40, 2 * b.top + 3), render::kBlack);

    screen.draw(*game, 1, sprites(1));
    EXPECT_TRUE(samePixels(screen.frame(), frame(1)));
    // And the 2x frame drawn afresh is the one drawn after the switch.
    EXPECT_TRUE(samePixels(carAt2, render::pictureOf(w().carBox(car), sprites(2), 2)));
}

// Drawing only what changed since the last frame gives the frame drawn afresh, at 1x and 2x,
// through a day's driving, traffic, faces and panels.
TEST_F(ScreenFixture, DrawingWhatChangedGivesTheFrameDrawnAfresh) {
    for (int k : {1, 2}) {
        SCOPED_TRACE(k);
        begin(k == 2);
        app::Screen screen;
        long compared = 0;
        const auto check = [&](const char* when) {
            screen.draw(*game, k, sprites(k));
            ++compared;
            ASSERT_TRUE(samePixels(screen.frame(), frame(k))) << when;
        };
        check("start-up");
        openDay();
        check("day open");
        click({Target::car, 4});
        check("car selected");
        pressAt(control(ControlId::sidewaysArrow), 2);
        for (int i = 0; i < 24; ++i) {
            game->step();
            if (i % (k == 1 ? 1 : 6) == 0) check("driving right");
        }
        releaseAt(control(ControlId::sidewaysArrow), 2);
        pressAt(control(ControlId::upArrow), 1);
        for (int i = 0; i < 60; ++i) {
            game->step();
            if (i % (k == 1 ? 1 : 10) == 0) check("driving up");
        }
        releaseAt(control(ControlId::upArrow), 1);
        steps(100);
        check("later");
        click(control(ControlId::rulesHotSpot));
        check("rules");
        game->key(ui::Key::pageDown, false);
        check("rules scrolled");
        click(control(ControlId::exitRules));
        check("rules closed");
        model::showMessage(w(), {"A message", "of two lines"});
        check("message");
        game->pressMessageOk();
        check("message gone");
        EXPECT_GT(compared, 10);
    }
}

// How many draws the longest list of a box or layer on the field holds.
size_t longestDrawList(const model::World& w) {
    size_t most = 0;
    const auto count = [&](const render::Box& b) {
        if (b.image.commands) most = std::max(most, b.image.commands->size());
    };
    count(w.field.playField);
    count(w.field.scene);
    for (const render::Box& b : w.field.cars)
        count(b);
    for (const render::Box& b : w.field.customers)
        count(b);
    count(w.field.bus);
    count(w.field.policeman);
    return most;
}

// A car held against the field's right edge is refused step after step; its box keeps a short
// list of draws however long the arrow is held, and shows what a fresh draw shows.
TEST_F(ScreenFixture, ACarHeldAgainstTheRightEdgeKeepsAShortDrawList) {
    begin(true);
    openDay();
    int c = 0;
    while (c < model::kCars && w().car(c).left != 520)
        ++c;
    ASSERT_LT(c, model::kCars);
    click({Target::car, c});
    app::Screen screen;
    screen.draw(*game, 2, sprites(2));
    game->key(ui::Key::right, false);
    for (int i = 1; i <= 10000; ++i) {
        game->step();
        if (i % 500 == 0) {
            ASSERT_LE(longestDrawList(w()), 8u) << "after " << i << " steps";
            screen.draw(*game, 2, sprites(2));
        }
    }
    game->keyUp(ui::Key::right);
    EXPECT_EQ(w().car(c).left, 520);
    EXPECT_TRUE(w().car(c).framed);
    screen.draw(*game, 2, sprites(2));
    EXPECT_TRUE(samePixels(screen.frame(), frame(2)));
}

// Every box's change count, so a test can see which boxes were marked.
std::vector<uint32_t> marks(const model::World& w) {
    std::vector<uint32_t> out{w.field.playField.image.seq};
    for (const render::Box& b : w.field.cars)
        out.push_back(b.image.seq);
    for (const render::Box& b : w.field.customers)
        out.push_back(b.image.seq);
    out.push_back(w.field.bus.image.seq);
    out.push_back(w.field.policeman.image.seq);
    for (const render::Box& b : w.panels)
        out.push_back(b.image.seq);
    return out;
}

TEST_F(ScreenFixture, AStepMarksAndDrawsOnlyWhatMoved) {
    begin(false);
    app::Screen screen;
    screen.draw(*game, 1, sprites(1));

    // The day menu, parked: steps change nothing, so nothing is marked and nothing drawn.
    click(control(ControlId::noticeOk));
    screen.draw(*game, 1, sprites(1));
    std::vector<uint32_t> before = marks(w());
    for (int i = 0; i < 200; ++i) {
        game->step();
        ASSERT_TRUE(screen.draw(*game, 1, sprites(1)).empty()) << "step " << i;
    }
    EXPECT_EQ(marks(w()), before);

    // A car driving right, the street traffic held still: only the car is marked, and only
    // where it was and is (with the outline that follows it) is drawn.
    click(control(ControlId::newDay));
    ASSERT_TRUE(game->pressMessageOk());
    services.queued.assign(24, 0.5);
    game->key(ui::Key::enter, false);
    const int car = 4;
    click({Target::car, car});
    steps(40); // the faces come down at the phase timer's next tick
    ASSERT_EQ(w().state.phase, model::Phase::waiting);
    for (int t = 0; t < timers::kTimers; ++t)
        model::setTimer(w(), static_cast<timers::TimerId>(t), false);
    const int parkedAt = w().car(car).left;
    pressAt(control(ControlId::sidewaysArrow), 2);
    screen.draw(*game, 1, sprites(1));
    for (int i = 0; i < 10; ++i) {
        const Rect was = withOutline(w(), car);
        before = marks(w());
        game->step();
        const Rect now = withOutline(w(), car);
        std::vector<uint32_t> after = marks(w());
        for (size_t b = 0; b < after.size(); ++b)
            if (b != 1 + car) {
                EXPECT_EQ(after[b], before[b]) << "box " << b << " step " << i;
            }
        for (const Rect& r : screen.draw(*game, 1, sprites(1)))
            EXPECT_TRUE(render::contains(render::unite(was, now), r)) << "step " << i;
    }
    releaseAt(control(ControlId::sidewaysArrow), 2);
    w().car(car).left = parkedAt; // back in its bay, out of the traffic's way
    app::showPlay(w());

    // The street traffic passing: the play field is marked in the traffic region, and so are
    // the sideways cars it redraws in the road band; nothing else.
    model::setTimer(w(), model::TimerId::streetTraffic, true);
    model::setInterval(w(), model::TimerId::streetTraffic, model::kStreetTrafficMs);
    w().state.trafficY = lot::kTrafficStartY;
    screen.draw(*game, 1, sprites(1));
    // (Twelve steps: the traffic car comes no nearer than the row at 285.)
    for (int i = 0; i < 12; ++i) {
        before = marks(w());
        game->step();
        const std::vector<uint32_t> after = marks(w());
        EXPECT_NE(after[0], before[0]) << "step " << i;
        Rect allowed = render::kTrafficRegion;
        for (int c = 0; c < 12; ++c) {
            if (lot::inRoadBand(w().car(c).left)) {
                allowed = render::unite(allowed, w().carBox(c).outer());
                continue;
            }
            EXPECT_EQ(after[1 + static_cast<size_t>(c)], before[1 + static_cast<size_t>(c)])
                << "car " << c << " step " << i;
        }
        for (size_t b = 1 + 12; b < after.size(); ++b)
            EXPECT_EQ(after[b], before[b]) << "box " << b << " step " << i;
        const std::vector<Rect>& drawn = screen.draw(*game, 1, sprites(1));
        EXPECT_FALSE(drawn.empty());
        for (const Rect& r : drawn)
            EXPECT_TRUE(render::contains(allowed, r)) << "step " << i;
    }
    EXPECT_EQ(w().state.hitCount, 0);
}

} // namespace
