#pragma once
// A World on tiny synthetic pictures of the right sizes: flat shapes on white, with masks
// derived from them, so handler tests run without the game's art.

#include <memory>

#include "app/startup.h"
#include "app/world.h"
#include "render/sprites.h"
#include "services/recording.h"

namespace testing_support {

render::Sprites makeTestSprites();

struct TestWorld {
    TestWorld();
    render::Sprites sprites;
    services::RecordingServices services;
    std::unique_ptr<model::World> world;
    model::World& w() { return *world; }
    model::GameState& s() { return world->state; }
    // The services once the effects the rules gave so far are carried out: every sound played
    // and beep given.
    services::RecordingServices& heard();
};

// A World after start-up.
std::unique_ptr<TestWorld> startedWorld();

// The rules' effects carried out and the view brought in line with the Play, as the game does
// after every handler; the World for reading its boxes.
model::World& shown(model::World& w);

// A box of the world's view (once shown) as drawn, and a committed picture, at 1x from the
// world's sprites.
render::Bitmap image(model::World& w, const render::Box& b);
render::Bitmap picture(const model::World& w, const render::Snapshot& s);

} // namespace testing_support
