#include <gtest/gtest.h>

#include "render/compose.h"
#include "support/fixture.h"

namespace {

using render::Bitmap;
using render::Layer;
using render::Rgb;
using render::View;

struct ComposeFixture : ::testing::Test {
    std::unique_ptr<testing_support::TestWorld> t = testing_support::startedWorld();
    render::Field& f = t->w().field;
    const render::Sprites& sp = t->sprites;
    Bitmap image(const render::Box& b) { return testing_support::image(t->w(), b); }
    Bitmap picture(const render::Snapshot& s) { return testing_support::picture(t->w(), s); }
};

TEST_F(ComposeFixture, SidewaysCarShowsSceneThroughItsSeeThroughPartsButRearViewUsesBackdrop) {
    // Something in the scene that the backdrop doesn't have, under the car's see-through corner.
    const Rgb traffic{255, 0, 255};
    render::paint(f.scene, {300, 300, 10, 10}, traffic);
    render::Box& car = f.cars[3];
    car.left = 300;
    car.top = 300;
    render::composeCar(f, sp, 3, Layer::scene, 300, 300, View::right);
    EXPECT_EQ(image(car).at(0, 0), traffic); // the mask is white at the sprite's edge
    EXPECT_EQ(image(car).at(20, 20), sp.right[3].at(20, 20)); // the car in front

    render::resizeBox(car, 63, 40);
    render::composeCar(f, sp, 3, Layer::backdrop, 300, 300, View::up);
    EXPECT_EQ(image(car).at(0, 0), sp.backdrop.at(300, 300));
    // A rear view is 61 wide but drawn from 63: the two columns past it keep the patch.
    EXPECT_EQ(image(car).at(62, 20), sp.backdrop.at(362, 320));
}

TEST_F(ComposeFixture, FramedCarIsComposedWithinItsSmallerDrawableArea) {
    render::Box& car = f.cars[0];
    render::paint(car, {0, 0, 117, 40}, Rgb{1, 2, 3});
    car.framed = true;
    EXPECT_EQ(car.drawW(), 113);
    EXPECT_EQ(car.drawH(), 36);
    render::composeCar(f, sp, 0, Layer::backdrop, car.left, car.top, View::right);
    EXPECT_EQ(image(car).at(112, 35), sp.right[0].at(112, 35)); // drawn up to the crop
    EXPECT_EQ(image(car).at(113, 10), (Rgb{1, 2, 3}));          // the frame's strip untouched
    EXPECT_EQ(image(car).at(10, 36), (Rgb{1, 2, 3}));
    car.framed = false;
    EXPECT_EQ(car.drawW(), 117);
}

TEST_F(ComposeFixture, FaceComesFromCommittedCustomerAndHintIsNotPartOfIt) {
    render::drawCustomers(f, sp, 1);
    const Bitmap committed = picture(f.customers[4].base);
    render::drawCarHint(f, sp, 4, 7); // shown on the customer, not committed
    EXPECT_EQ(image(f.customers[4]).at(0, 60), sp.right[7].at(0, 0));
    EXPECT_EQ(picture(f.customers[4].base).at(0, 60), committed.at(0, 60));

    render::postFace(f, 4, 9);
    const Bitmap car = image(f.cars[9]);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 48; ++x)
            ASSERT_EQ(car.at(x, y), committed.at(x, y));

    // The next compose of either box removes the uncommitted decoration.
    render::composeCar(f, sp, 9, Layer::backdrop, f.cars[9].left, f.cars[9].top, View::right);
    EXPECT_NE(image(f.cars[9]).at(10, 10), committed.at(10, 10));
    render::drawCustomers(f, sp, 1);
    EXPECT_EQ(image(f.customers[4]).at(0, 60), committed.at(0, 60));
}

TEST_F(ComposeFixture, CustomerCellIsShrunkFromItsSheetOverTheBackdropAndCommitted) {
    render::Box& c = f.customers[7]; // cell (1, 1) of the sheet
    c.left = 100;
    c.top = 153;
    render::composeCustomer(f, sp, 7, 2, 1, 1);
    const Bitmap shown = image(c);
    for (int y = 0; y < 123; ++y)
        for (int x = 0; x < 48; ++x) {
            const int sx = 48 + x * 49 / 48, sy = 123 + y * 124 / 123;
            const Rgb want = sp.mskpose2.at(sx, sy) == render::kBlack
                                 ? sp.pose2.at(sx, sy)
                                 : sp.backdrop.at(100 + x, 153 + y);
            ASSERT_EQ(shown.at(x, y), want) << x << "," << y;
        }
    EXPECT_EQ(picture(c.base).at(20, 20), shown.at(20, 20));

    render::clearCustomer(f, 7);
    EXPECT_TRUE(c.base.empty());
    EXPECT_EQ(image(c).at(20, 20), c.back);
}

TEST_F(ComposeFixture, TrafficFrameChangesOnlyTheTrafficRegionAndBecomesTheScene) {
    const Bitmap before = image(f.playField);
    render::drawStreetTraffic(f, sp, View::down, 5, {291, 300, 63, 40});
    const Bitmap after = image(f.playField);
    EXPECT_EQ(after.at(300, 310), sp.down[5].at(9, 10));
    EXPECT_EQ(image(f.scene).at(300, 310), sp.down[5].at(9, 10));
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; x += 3) {
            if (x >= 255 && y >= 230) continue; // inside the traffic region
            ASSERT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
        }
    // The next frame erases the previous car.
    render::drawStreetTraffic(f, sp, View::down, 5, {291, 400, 63, 40});
    EXPECT_EQ(image(f.playField).at(300, 310), sp.backdrop.at(300, 310));

    render::resetScene(f, sp);
    EXPECT_EQ(image(f.scene).at(300, 410), sp.backdrop.at(300, 410));
}

// A picture keeps the draws that still show, not every draw ever made: lists stay short however
// long a day runs.
TEST_F(ComposeFixture, PicturesKeepOnlyTheDrawsThatStillShow) {
    const auto count = [](const render::Box& b) {
        return b.image.commands ? b.image.commands->size() : size_t{0};
    };
    render::drawCustomers(f, sp, 1);
    render::postFace(f, 4, 9);
    for (int i = 0; i < 300; ++i) {
        render::drawStreetTraffic(f, sp, View::down, i % 12, {291, 230 + i % 250, 63, 40});
        render::composeCar(f, sp, 2, Layer::scene, 260, 285, View::right);
        render::drawCustomers(f, sp, 1 + i % 2);
    }
    EXPECT_EQ(count(f.playField), 2u); // the backdrop and this frame's traffic car
    EXPECT_EQ(count(f.scene), 2u);
    EXPECT_EQ(count(f.cars[2]), 2u); // the patch it stands on and its picture
    EXPECT_EQ(count(f.customers[4]), 2u);
    EXPECT_EQ(count(f.cars[9]), 3u); // and the face posted on it
    // Composed anew over the whole box, the car forgets the face.
    render::composeCar(f, sp, 9, Layer::backdrop, f.cars[9].left, f.cars[9].top, View::right);
    EXPECT_EQ(count(f.cars[9]), 2u);
}

TEST_F(ComposeFixture, DepartingCarIsDrawnShrunkAndShiftedOverTheBackdropPatch) {
    render::Box& car = f.cars[2];
    render::resizeBox(car, 63, 40);
    render::composeDeparture(f, sp, 2, 292, 200, 0.5, 0.5, 10);
    // Shrunk to 32 x 20 at (10, 0): the rest keeps the backdrop patch.
    EXPECT_EQ(image(car).at(10 + 16, 10), sp.up[2].at(32, 20));
    EXPECT_EQ(image(car).at(5, 10), sp.backdrop.at(297, 210));
    EXPECT_EQ(image(car).at(20, 30), sp.backdrop.at(312, 230));
}

struct SeatCase {
    int customer;
    int sheet;
    int car;
};

// Customers from both rows of the pose sheets, in either pose.
const SeatCase kSeatCases[] = {{0, 1, 5}, {4, 2, 7}, {6, 1, 0}, {11, 2, 11}};

TEST_F(ComposeFixture, SeatedHeadShowsOnlyThePersonShrunkOverTheCar) {
    for (const SeatCase& c : kSeatCases) {
        SCOPED_TRACE(::testing::Message() << "customer " << c.customer << " sheet " << c.sheet);
        render::drawCustomers(f, sp, c.sheet);
        render::Box& car = f.cars[c.car];
        render::composeCar(f, sp, c.car, Layer::backdrop, car.left, car.top, View::right);
        const Bitmap before = image(car);
        render::seatCustomer(f, c.customer, c.car);
        const Bitmap after = image(car), head = picture(f.customers[c.customer].base);
        int changed = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                if (after.at(x, y) == before.at(x, y)) continue;
                ++changed;
                // What shows is the customer's head shrunk 40 to 15 (to a pixel of rounding),
                // never anything from beyond the square.
                bool fromHead = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int hx = x * 40 / 15 + dx, hy = y * 40 / 15 + dy;
                        if (hx >= 0 && hy >= 0 && hx < 40 && hy < 40 &&
                            head.at(hx, hy) == after.at(x, y))
                            fromHead = true;
                    }
                EXPECT_TRUE(fromHead) << "at " << x << ", " << y;
            }
        // The person shows, but not the square of grass round them: the corners, where the
        // customer's picture holds only the backdrop they stood on, keep the car's pixels.
        EXPECT_GT(changed, 20);
        EXPECT_LT(changed, 15 * 15 - 40);
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{14, 0}, std::pair{0, 14}})
            EXPECT_EQ(after.at(x, y), before.at(x, y)) << "at " << x << ", " << y;
        EXPECT_EQ(after.at(20, 20), before.at(20, 20)); // nothing past the square
    }
}

} // namespace
