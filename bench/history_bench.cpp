// The history view over a long journal: opening it (reading days.tsv and drawing the view) and
// painting it again as when the window lost its picture, for days kept at a few locations and
// for as many locations as days.

#include <benchmark/benchmark.h>

#include <string>

#include "app/game.h"
#include "app/screen.h"
#include "journal/journal.h"
#include "services/recording.h"
#include "sprites.h"
#include "storage/memory_storage.h"
#include "support/fonts.h"

namespace {

// A journal of `days` days over `locations` locations, the balance rising and falling: each
// location's days together, or taken in turn when `spread`.
std::string journalOf(int days, int locations, bool spread) {
    std::string text = std::string(journal::kHeader) + "\n";
    const int perLocation = (days + locations - 1) / locations;
    for (int i = 0; i < days; ++i) {
        journal::DayEntry e;
        e.when = "2024-05-01 20:00:00";
        e.location = spread ? 1 + i % locations : 1 + i / perLocation;
        e.day = spread ? 1 + i / locations : 1 + i % perLocation;
        e.figures.beginningBalance = (i * 37) % 5000 - 1000;
        e.figures.endingBalance = (i * 53) % 7000 - 1500;
        text += journal::formatLine(e) + "\n";
    }
    return text;
}

struct HistoryBench {
    storage::MemoryStorage files;
    services::RecordingServices svc;
    ui::AtlasFonts fonts = testing_support::gameFonts();
    app::Game game;
    app::Screen screen;

    explicit HistoryBench(const benchmark::State& state) : game(benchSprites(), svc, fonts) {
        files.files[std::string(journal::kJournalName)] =
            journalOf(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                      state.range(2) != 0);
        svc.keptFiles = &files;
        game.start();
        game.pressMessageOk();
        screen.draw(game, 2, benchSprites(2));
    }
    void open() {
        game.key(ui::Key::history, false);
        benchmark::DoNotOptimize(screen.draw(game, 2, benchSprites(2)).size());
    }
    void close() {
        game.key(ui::Key::history, false);
        game.keyUp(ui::Key::history);
        screen.draw(game, 2, benchSprites(2));
    }
};

// H pressed: the journal read and the view drawn at 2x. Arguments: days, locations, and
// whether the locations take their days in turn.
void BM_HistoryOpen(benchmark::State& state) {
    HistoryBench b(state);
    for (auto _ : state) {
        b.open();
        state.PauseTiming();
        b.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryOpen)
    ->Args({100000, 100, 0})
    ->Args({100000, 100000, 0})
    ->Args({100000, 1000, 1})
    ->Unit(benchmark::kMillisecond);

// The open view drawn again whole at 2x, nothing in the journal changed.
void BM_HistoryPaint(benchmark::State& state) {
    HistoryBench b(state);
    b.open();
    for (auto _ : state) {
        b.screen.invalidate();
        benchmark::DoNotOptimize(b.screen.draw(b.game, 2, benchSprites(2)).size());
    }
}
BENCHMARK(BM_HistoryPaint)
    ->Args({100000, 100, 0})
    ->Args({100000, 100000, 0})
    ->Args({100000, 1000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
