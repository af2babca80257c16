// What the best run's ghost costs per frame. Stage 1 played the way stage_bench plays it
// (bench/support/StageGame.h), with a ten-minute ghost track followed (one sample every
// 6 frames, 6000 samples) and, side by side, the same stage with the ghost turned off;
// the drawn cases add the headless renderer at 1280 x 720, where the ghost's sprite is
// drawn too. BM_GhostStep times the ghost's own frame step alone.
//
//   ghost_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/StageGame.h"
#include "game/extras/BestRunGhost.h"
#include "game/extras/SettingsStore.h"

namespace {

constexpr int kWarmUpFrames = 600;

std::vector<game::GhostSample> tenMinuteTrack() {
    std::vector<game::GhostSample> t;
    for (uint32_t i = 0; i < 6000; ++i)
        t.push_back({i * 6, -3.0f + 0.001f * static_cast<float>(i % 100), -1.0f + static_cast<float>(i % 30) * 0.1f,
                     static_cast<int>((i / 500) % 3)});
    return t;
}

void BM_StageFrame(benchmark::State& state) {
    const bool ghostOn = state.range(0) != 0;
    const bool drawn = state.range(1) != 0;
    bench_support::StageGame g;
    std::string error;
    if (!g.open(1, drawn, 1280, 720, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::SettingsStore::current().edit([&](game::GameSettings& s) { s.showGhost = ghostOn; });
    game::BestRunGhost* ghost = g.engine->findComponent<game::BestRunGhost>();
    if (!ghost) {
        state.SkipWithError("no ghost in the stage");
        return;
    }
    ghost->SetTrack(tenMinuteTrack());
    for (int i = 0; i < kWarmUpFrames; ++i) g.frame();
    for (auto _ : state) g.frame();
    state.counters["ghostShown"] = ghost->visible() ? 1 : 0;
    state.counters["timeScale"] = g.engine->timeScale();
}
BENCHMARK(BM_StageFrame)
    ->ArgNames({"ghost", "drawn"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(3000)  // 50 s of play after the warm-up: the run is still going (timeScale 1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_GhostStep(benchmark::State& state) {
    bench_support::StageGame g;
    std::string error;
    if (!g.open(1, false, 1280, 720, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::SettingsStore::current().edit([](game::GameSettings& s) { s.showGhost = true; });
    game::BestRunGhost* ghost = g.engine->findComponent<game::BestRunGhost>();
    std::vector<game::GhostSample> track = tenMinuteTrack();
    ghost->SetTrack(track);
    uint64_t steps = 0;
    for (auto _ : state) {
        ghost->onFrame();
        if (++steps == 35990) {  // the track's end: start it again outside the timing
            state.PauseTiming();
            ghost->SetTrack(track);
            steps = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_GhostStep)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
