// Drawing costs against plain memory copies of the same size, measured in one run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/game.h"
#include "app/screen.h"
#include "render/compose.h"
#include "services/recording.h"
#include "sprites.h"
#include "support/fonts.h"

namespace {

void copyBytes(benchmark::State& state, size_t n) {
    std::vector<uint8_t> a(n, 1), b(n, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

// The frame's bytes at scale k.
void BM_MemcpyScreen(benchmark::State& state) {
    const auto k = static_cast<size_t>(state.range(0));
    copyBytes(state, 640 * k * 480 * k * 3);
}
BENCHMARK(BM_MemcpyScreen)->DenseRange(1, 4);

// The whole screen as a player sees it after start-up (field, panels, cars, customers, text)
// drawn again at scale k, as when the window lost its picture: the boxes' pictures and the text
// at that scale are already made.
void BM_ScreenFrame(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    services::RecordingServices svc;
    ui::AtlasFonts fonts = testing_support::gameFonts();
    app::Game game(benchSprites(), svc, fonts);
    game.start();
    app::Screen screen;
    screen.draw(game, k, benchSprites(k));
    for (auto _ : state) {
        screen.invalidate();
        benchmark::DoNotOptimize(screen.draw(game, k, benchSprites(k)).size());
    }
}
BENCHMARK(BM_ScreenFrame)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

// The same from nothing, as after a change of scale: every box's draws replayed and every text
// rendered at the new size.
void BM_ScreenFrameAfresh(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    services::RecordingServices svc;
    ui::AtlasFonts fonts = testing_support::gameFonts();
    app::Game game(benchSprites(), svc, fonts);
    game.start();
    for (auto _ : state) {
        state.PauseTiming();
        // Text rendered at one scale is kept with its control; forget it, as a new scale would.
        for (ui::Control& c : game.world().controls)
            c.cache.reset();
        state.ResumeTiming();
        app::Screen screen;
        benchmark::DoNotOptimize(screen.draw(game, k, benchSprites(k)).size());
    }
}
BENCHMARK(BM_ScreenFrameAfresh)->DenseRange(1, 4)->Unit(benchmark::kMicrosecond);

void BM_MemcpyTrafficRegion(benchmark::State& state) {
    const auto k = static_cast<size_t>(state.range(0));
    copyBytes(state, 385 * k * 250 * k * 3);
}
BENCHMARK(BM_MemcpyTrafficRegion)->Arg(1)->Arg(2);

// One street-traffic frame at scale k: the traffic car moved, four road-band cars composed
// again over it, and the frame brought up to date.
void BM_TrafficFrame(benchmark::State& state) {
    const int k = static_cast<int>(state.range(0));
    services::RecordingServices svc;
    ui::AtlasFonts fonts = testing_support::gameFonts();
    app::Game game(benchSprites(), svc, fonts);
    game.start();
    game.pressMessageOk();
    model::World& w = game.world();
    model::showPanel(w, model::Panel::notice, false);
    model::showPanel(w, model::Panel::dayMenu, false);
    const int lefts[4] = {180, 200, 300, 340};
    for (int i = 0; i < 4; ++i) {
        w.car(i).left = lefts[i];
        w.car(i).top = 285 + 50 * i;
    }
    app::Screen screen;
    screen.draw(game, k, benchSprites(k));
    int y = 233;
    for (auto _ : state) {
        render::drawStreetTraffic(w.field, w.sprites, render::View::down, 3, {291, y, 63, 40});
        for (int i = 0; i < 4; ++i)
            render::composeCar(w.field, w.sprites, i, render::Layer::scene, w.car(i).left,
                               w.car(i).top, render::View::right);
        y = y >= 479 ? 233 : y + 3;
        benchmark::DoNotOptimize(screen.draw(game, k, benchSprites(k)).size());
    }
}
BENCHMARK(BM_TrafficFrame)->Arg(1)->Arg(2);

// A step of the clock in which nothing changes (the day menu, parked), and the frame that then
// draws nothing.
void BM_IdleStep(benchmark::State& state) {
    services::RecordingServices svc;
    ui::AtlasFonts fonts = testing_support::gameFonts();
    app::Game game(benchSprites(), svc, fonts);
    game.start();
    model::showPanel(game.world(), model::Panel::notice, false);
    app::Screen screen;
    screen.draw(game, 2, benchSprites(2));
    for (auto _ : state) {
        game.step();
        benchmark::DoNotOptimize(screen.draw(game, 2, benchSprites(2)).size());
    }
}
BENCHMARK(BM_IdleStep);

} // namespace

BENCHMARK_MAIN();
