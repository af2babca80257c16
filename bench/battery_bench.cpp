// What the battery settings save: the processor time one second of play on a stage costs,
// drawn at the frame cap's 60 pictures a second (the anchor) and at 30, and at the render
// scale's 100 % of a 6.1-inch phone's pixels (2532 x 1170, the anchor) and at 75 %
// (1899 x 878). Play keeps its 60 fixed steps a second in every case; only the pictures
// change. The pictures come from the headless renderer, which does on the processor what
// a window's renderer hands to the graphics chip, so the figures are an upper bound on
// the saving a phone sees; the steps of play cost the same everywhere.
//
//   battery_bench [benchmark options]
// Reports milliseconds of processor time per second of play (so 100 ms is a tenth of a
// core) and the pictures drawn in that second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench/support/StageGame.h"

namespace {

constexpr int kPhone[2] = {2532, 1170};
constexpr int kWarmUpFrames = 10 * 60;   // played, not drawn: the stage under way
constexpr int kDrawnWarmUpFrames = 30;  // textures made and uploaded, label caches filled
constexpr int kStepsPerSecond = 60;

void BM_SecondOfPlay(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int cap = static_cast<int>(state.range(1));
    const int scale = static_cast<int>(state.range(2));
    const int w = kPhone[0] * scale / 100, h = kPhone[1] * scale / 100;
    bench_support::StageGame game;
    std::string error;
    if (!game.open(scene, true, w, h, &error)) {
        state.SkipWithError(("cannot open the headless renderer: " + error).c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) game.play();
    for (int i = 0; i < kDrawnWarmUpFrames; ++i) game.frame();
    // A picture after every step at 60, after every second step at 30.
    const int stepsPerPicture = kStepsPerSecond / cap;
    int pictures = 0;
    for (auto _ : state) {
        for (int step = 1; step <= kStepsPerSecond; ++step) {
            game.play();
            if (step % stepsPerPicture == 0) {
                game.renderer.drawFrame(*game.engine);
                ++pictures;
            }
        }
        benchmark::ClobberMemory();
    }
    state.counters["pictures_per_s"] = benchmark::Counter(pictures, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SecondOfPlay)
    ->ArgNames({"stage", "cap", "scale"})
    // Each stage's anchor (60 a second at 100 %) beside the cap and beside the scale.
    ->Args({1, 60, 100})
    ->Args({1, 30, 100})
    ->Args({1, 60, 75})
    ->Args({5, 60, 100})
    ->Args({5, 30, 100})
    ->Args({5, 60, 75})
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
