// The outlines the screen draws over the field: which cars get one, how their dots look at
// every scale, and that the car's own box and picture never change for them.

#include <gtest/gtest.h>

#include <vector>

#include "app/game.h"
#include "app/overlays.h"
#include "ledger/temp_history.h"
#include "support/fixture.h"
#include "support/fonts.h"

namespace {

using app::Outline;
using render::Rect;
using render::Rgb;

// The grey fills the frame before the outlines are drawn. It differs from black, white, red and
// yellow, so a pixel that still holds it was left undrawn.
constexpr Rgb kRed{255, 0, 0}, kYellow{255, 255, 0}, kLot{128, 128, 128};

std::unique_ptr<testing_support::TestWorld> dealtLot() {
    auto t = testing_support::startedWorld();
    for (int i = 0; i < model::kCars; ++i) {
        model::Look& car = t->w().car(i);
        car.left = model::kCarBays[i].left;
        car.top = model::kCarBays[i].top;
        car.enabled = true;
        t->w().heading(i) = model::Heading::right;
    }
    testing_support::shown(t->w());
    return t;
}

// The size grows by twice d because both sides move out: {10, 20, 8, 6} grown by 2 is {8, 18, 12,
// 10}.
Rect grown(Rect r, int d) {
    return {r.x - d, r.y - d, r.w + 2 * d, r.h + 2 * d};
}

TEST(CarOutlines, TheSelectedCarAndTheCarsAHoldingCollisionHit) {
    struct Case {
        const char* name;
        void (*set)(model::World&);
        std::vector<std::pair<int, bool>> outlines; // car, warning
    };
    const Case cases[] = {
        {"the selected car", [](model::World& w) { w.state.selectedCar = 4; }, {{4, false}}},
        {"gone from the lot",
         [](model::World& w) {
             w.state.selectedCar = 4;
             w.heading(4) = model::Heading::gone;
         },
         {}},
        {"play stopped",
         [](model::World& w) {
             for (int i = 0; i < model::kCars; ++i)
                 w.car(i).enabled = false;
         },
         {}},
        {"hidden for the bus", [](model::World& w) { w.car(0).visible = false; }, {}},
        {"one car hit",
         [](model::World& w) {
             w.state.selectedCar = 2;
             w.state.trafficCollision = true;
             w.state.hitCount = 1;
             w.state.hitCar1 = 5;
         },
         {{2, false}, {5, true}}},
        {"two cars hit, one of them selected",
         [](model::World& w) {
             w.state.selectedCar = 5;
             w.state.trafficCollision = true;
             w.state.hitCount = 2;
             w.state.hitCar1 = 5;
             w.state.hitCar2 = 9;
         },
         {{5, false}, {5, true}, {9, true}}},
        {"the same car counted twice",
         [](model::World& w) {
             w.state.trafficCollision = true;
             w.state.hitCount = 2;
             w.state.hitCar1 = 5;
             w.state.hitCar2 = 5;
         },
         {{0, false}, {5, true}}},
        {"the collision over",
         [](model::World& w) {
             w.state.trafficCollision = false;
             w.state.hitCount = 1;
             w.state.hitCar1 = 5;
         },
         {{0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = dealtLot();
        c.set(t->w());
        const std::vector<Outline> got = app::carOutlines(t->w());
        ASSERT_EQ(got.size(), c.outlines.size());
        for (size_t i = 0; i < got.size(); ++i) {
            const auto [car, warning] = c.outlines[i];
            EXPECT_EQ(got[i].car, car);
            EXPECT_EQ(got[i].warning, warning);
            // Two pixels outside the box, the warning's two rings outside that.
            EXPECT_EQ(got[i].rect, grown(t->w().carBox(car).outer(), warning ? 4 : 2));
        }
    }
}

TEST(CarOutlines, TheOutlineFollowsTheDepartingCarAndTellsARefusal) {
    auto t = dealtLot();
    model::World& w = t->w();
    w.state.selectedCar = 4;
    const Rect box = w.carBox(4).outer();
    // Turned up and departing, shrunk to 60% and moved 3 pixels right: the ring goes round the
    // picture still drawn, not the box.
    w.heading(4) = model::Heading::up;
    w.state.delivery = model::Delivery::depart;
    w.state.departScaleX = 0.6;
    w.state.departScaleY = 0.6;
    w.state.departShift = 3;
    std::vector<Outline> got = app::carOutlines(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].rect, grown({box.x + 3, box.y, 70, 24}, 2));
    // Not yet shrunk, or another car's delivery: the whole box.
    w.state.departScaleX = w.state.departScaleY = 1;
    w.state.departShift = 0;
    EXPECT_EQ(app::carOutlines(w)[0].rect, grown(box, 2));
    w.state.departScaleX = w.state.departScaleY = 0.6;
    w.state.delivery = model::Delivery::waiting;
    EXPECT_EQ(app::carOutlines(w)[0].rect, grown(box, 2));
    EXPECT_FALSE(app::carOutlines(w)[0].refused);
    // A refused move frames the car: its outline says so in red and white.
    w.car(4).framed = true;
    got = app::carOutlines(w);
    EXPECT_TRUE(got[0].refused);
    render::Bitmap frame(render::kFieldW, render::kFieldH, kLot);
    app::drawOutline({frame, 1}, render::kFieldRect, got[0]);
    const Rect r = got[0].rect;
    const int even = r.x + ((r.x + r.y) & 1); // a dot of the top row whose x + y is even
    EXPECT_EQ(frame.at(even, r.y), kRed);
    EXPECT_EQ(frame.at(even + 1, r.y), render::kWhite);
}

TEST(CarOutlines, DotsAtEveryScaleAndNothingInside) {
    for (int k : {1, 2, 3}) {
        SCOPED_TRACE(k);
        render::Bitmap frame(render::kFieldW * k, render::kFieldH * k, kLot);
        const ui::Canvas cv{frame, k};
        // This rectangle covers x 10 to 17 and y 20 to 25. Even and odd below mean x + y: (10, 20)
        // gives 30, black; (16, 25) gives 41, white.
        app::drawOutline(cv, render::kFieldRect, {0, {10, 20, 8, 6}, false});
        app::drawOutline(cv, render::kFieldRect, {1, {40, 20, 8, 6}, true});
        // Each field pixel a whole block of k x k.
        const auto at = [&](int x, int y) {
            // The block's top left pixel stands for the whole block; the loops check that the
            // other pixels agree with it, so each expectation below needs only one field
            // coordinate.
            const Rgb c = frame.at(x * k, y * k);
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx)
                    EXPECT_EQ(frame.at(x * k + dx, y * k + dy), c) << x << "," << y;
            return c;
        };
        EXPECT_EQ(at(10, 20), render::kBlack); // even: black
        EXPECT_EQ(at(11, 20), render::kWhite);
        EXPECT_EQ(at(17, 25), render::kBlack); // the far corner, even
        EXPECT_EQ(at(16, 25), render::kWhite);
        EXPECT_EQ(at(10, 23), render::kWhite);
        EXPECT_EQ(at(12, 22), kLot);    // inside the ring
        EXPECT_EQ(at(9, 20), kLot);     // outside it
        EXPECT_EQ(at(40, 20), kRed);    // the warning's outer ring, even
        EXPECT_EQ(at(41, 20), kYellow); // odd
        EXPECT_EQ(at(41, 21), kRed);    // its inner ring, even, the other way round
        EXPECT_EQ(at(42, 21), kYellow);
        EXPECT_EQ(at(43, 23), kLot);
    }
}

TEST(CarOutlines, TheCarsPictureIsTheSameWithAndWithout) {
    testing_support::TempFolder folder;
    render::Sprites sprites = testing_support::makeTestSprites();
    ui::AtlasFonts fonts = testing_support::gameFonts();
    services::RecordingServices services;
    services.history = folder.history();
    app::Game game(sprites, services, fonts);
    game.start();
    model::World& w = game.world();
    const auto click = [&](app::Hit h) {
        const Rect r = *game.rectOf(h);
        game.mouseDown(r.x + r.w / 2, r.y + r.h / 2, 1);
        game.mouseUp(r.x + r.w / 2, r.y + r.h / 2, 1);
    };
    click({app::Target::control, static_cast<int>(model::ControlId::noticeOk)});
    click({app::Target::control, static_cast<int>(model::ControlId::newDay)});
    game.pressMessageOk();
    services.queued.assign(24, 0.5);
    click({app::Target::control, static_cast<int>(model::ControlId::coverageOk)});
    for (int i = 0; i < 64; ++i)
        game.step(); // the faces come off
    const int car = 3;
    const render::Bitmap picture = testing_support::image(w, w.carBox(car));
    const uint32_t seq = w.carBox(car).image.seq;
    render::Bitmap before;
    game.render(before);

    click({app::Target::car, car});
    ASSERT_EQ(w.state.selectedCar, car);
    render::Bitmap after;
    game.render(after);

    EXPECT_EQ(w.carBox(car).image.seq, seq);
    EXPECT_TRUE(testing_support::image(w, w.carBox(car)).data() != nullptr);
    const render::Bitmap now = testing_support::image(w, w.carBox(car));
    EXPECT_TRUE(
        std::equal(now.data(), now.data() + now.width() * now.height() * 3, picture.data()));
    // On screen: the box the same, the ring round it new.
    const Rect box = w.carBox(car).outer();
    int inside = 0, ring = 0;
    for (int y = box.y - 2; y < box.y + box.h + 2; ++y)
        for (int x = box.x - 2; x < box.x + box.w + 2; ++x) {
            const bool differs = !(before.at(x, y) == after.at(x, y));
            if (render::contains(box, x, y))
                inside += differs;
            else
                ring += differs;
        }
    EXPECT_EQ(inside, 0);
    EXPECT_GT(ring, box.w); // most of the dots differ from the lot under them
}

} // namespace
