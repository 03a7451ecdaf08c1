#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "app/dispatch.h"
#include "app/stacking.h"
#include "support/fixture.h"

namespace {

using model::BoxRef;
using model::Layer;
using model::Order;
using model::StackedBox;

std::vector<BoxRef> walk(const model::World& w, Order order, std::vector<int>* depths = nullptr) {
    std::vector<BoxRef> refs;
    model::forEachInStackingOrder(w, order, [&](const StackedBox& s) {
        EXPECT_EQ(&s.box, &model::boxOf(w, s.ref));
        refs.push_back(s.ref);
        if (depths) depths->push_back(s.depth);
    });
    return refs;
}

// The walk meets every box of the World once, the rules screen first and the play field last,
// and a box keeps its depth whichever way the walk goes (the screen keeps what it drew of each
// box by that depth).
TEST(Stacking, TheWalkMeetsEveryBoxOnceAndEitherWayAlike) {
    const auto tw = testing_support::startedWorld();
    const model::World& w = tw->w();
    std::set<const render::Box*> all{&w.field.playField, &w.field.bus, &w.field.policeman};
    for (const render::Box& b : w.field.cars)
        all.insert(&b);
    for (const render::Box& b : w.field.customers)
        all.insert(&b);
    for (const render::Box& b : w.panels)
        all.insert(&b);

    std::vector<int> down, up;
    const std::vector<BoxRef> top = walk(w, Order::topFirst, &down);
    std::vector<BoxRef> bottom = walk(w, Order::bottomFirst, &up);
    std::set<const render::Box*> met;
    for (const BoxRef& r : top)
        EXPECT_TRUE(met.insert(&model::boxOf(w, r)).second);
    EXPECT_EQ(met, all);
    EXPECT_EQ(top.front(), (BoxRef{Layer::panel, static_cast<int>(model::Panel::rules)}));
    EXPECT_EQ(top.back(), (BoxRef{Layer::field, 0}));
    std::reverse(bottom.begin(), bottom.end());
    std::reverse(up.begin(), up.end());
    EXPECT_EQ(bottom, top);
    EXPECT_EQ(up, down);
    for (size_t k = 0; k < down.size(); ++k)
        EXPECT_EQ(down[k], static_cast<int>(k));
}

// A hit on a box names the same box as the walk does.
TEST(Stacking, EveryBoxReadsBackFromItsHit) {
    const auto tw = testing_support::startedWorld();
    for (const BoxRef& r : walk(tw->w(), Order::topFirst)) {
        const auto back = app::boxRefOf(app::hitOf(r));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, r);
    }
    EXPECT_FALSE(app::boxRefOf({app::Target::control, 0}).has_value());
}

// Every control and every box has a router id of its own, from 0 up without a gap, that reads
// back as the same hit; an id beyond them names nothing.
TEST(Stacking, EveryHitHasARouterIdOfItsOwn) {
    const auto tw = testing_support::startedWorld();
    std::vector<app::Hit> hits;
    for (int c = 0; c < model::kControls; ++c)
        hits.push_back({app::Target::control, c});
    for (const BoxRef& r : walk(tw->w(), Order::topFirst))
        hits.push_back(app::hitOf(r));
    std::set<int> ids;
    for (const app::Hit& hit : hits) {
        const int id = app::encode(hit);
        EXPECT_TRUE(ids.insert(id).second) << "id " << id << " given twice";
        EXPECT_EQ(app::decode(id), hit) << "id " << id;
    }
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), static_cast<int>(hits.size()) - 1);
    EXPECT_FALSE(app::decode(-1).has_value());
    EXPECT_FALSE(app::decode(static_cast<int>(hits.size())).has_value());
}

} // namespace
