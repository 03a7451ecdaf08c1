// The scene carries the rules' effects out after the handler, yet each draw meets the figures
// where they stood when the rule gave it: a rule that draws and then moves a figure in one
// handler shows what it drew, not a draw at the figure's new place.

#include <gtest/gtest.h>

#include "app/apply_effects.h"
#include "lot/lot_fixture.h"
#include "render/compose.h"

namespace {

TEST(Scene, EachDrawMeetsTheFiguresWhereTheyStoodWhenItWasGiven) {
    auto t = lot_testing::dayWorld();
    model::World& w = t->w();
    // What the bus shows composed at 100 and then moved to 300.
    render::Field expected = testing_support::shown(w).field;
    expected.bus.left = 100;
    render::composeBus(expected, w.sprites, render::BusFrame::a);
    expected.bus.left = 300;

    w.stage.bus.left = 100;
    model::emit(w, model::ComposeBus{model::BusFrame::a});
    w.stage.bus.left = 300;
    w.stage.bus.visible = true;
    app::showPlay(w);

    EXPECT_EQ(w.field.bus.left, 300);
    EXPECT_TRUE(w.field.bus.visible);
    EXPECT_TRUE(lot_testing::samePixels(testing_support::image(w, w.field.bus),
                                        testing_support::image(w, expected.bus)));
    // Composed where it ends up instead, the backdrop under it differs.
    render::Field late = expected;
    render::composeBus(late, w.sprites, render::BusFrame::a);
    EXPECT_FALSE(lot_testing::samePixels(testing_support::image(w, w.field.bus),
                                         testing_support::image(w, late.bus)));
}

} // namespace
