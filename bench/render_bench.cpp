// Drawing costs against plain memory copies of the same size, measured in one run.

#include <benchmark/benchmark.h>

#include <cstring>
#include <variant>
#include <vector>

#include "app/game.h"
#include "platform/sdl_fonts.h"
#include "render/compose.h"
#include "services/recording.h"
#include "sprites.h"

namespace {

void copyBytes(benchmark::State& state, size_t n) {
    std::vector<uint8_t> a(n, 1), b(n, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyTrafficRegion(benchmark::State& state) {
    copyBytes(state, 385 * 250 * 3);
}
BENCHMARK(BM_MemcpyTrafficRegion);

// One street-traffic frame: the frame itself and four road-band cars recomposed over it.
void BM_TrafficFrame(benchmark::State& state) {
    services::RecordingServices svc;
    model::World w(benchSprites(), svc);
    const int lefts[4] = {180, 200, 300, 340};
    for (int i = 0; i < 4; ++i) {
        w.car(i).left = lefts[i];
        w.car(i).top = 285 + 50 * i;
    }
    int y = 233;
    for (auto _ : state) {
        render::drawStreetTraffic(w.field, w.sprites, render::View::down, 3, {291, y, 63, 40});
        for (int i = 0; i < 4; ++i)
            render::composeCar(w.field, w.sprites, i, render::Layer::scene, w.car(i).left,
                               w.car(i).top, render::View::right);
        y = y >= 479 ? 233 : y + 3;
        benchmark::DoNotOptimize(w.field.playField.image.seq);
    }
}
BENCHMARK(BM_TrafficFrame);

void BM_MemcpyScreen(benchmark::State& state) {
    copyBytes(state, 640 * 480 * 3);
}
BENCHMARK(BM_MemcpyScreen);

// The whole screen as a player sees it after start-up: field, panels, cars, customers, text.
void BM_ScreenFrame(benchmark::State& state) {
    services::RecordingServices svc;
    platform::SdlFonts fonts;
    app::Game game(benchSprites(), svc, fonts);
    game.start();
    render::Bitmap frame;
    game.render(frame); // text is laid out once, when it changes
    for (auto _ : state) {
        game.render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_ScreenFrame);

} // namespace

BENCHMARK_MAIN();
