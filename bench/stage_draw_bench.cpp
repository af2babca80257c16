// Drawn frames of the real stages through the headless renderer: every stage in ordinary
// play, and the stages with a vision hazard with the darkness held on (its textured mask
// covers the whole view but for the hole round the figure). Each frame is a frame of play
// plus its drawing, after 20 s of undrawn play to get there. At 1920 x 1080 each case is
// drawn texel by texel (the plain rule) and through the textures' row runs (what the game
// does); through the runs it is drawn with smooth edges and with hard ones, at 1920 x 1080
// and at 3200 x 1440, side by side. Reports milliseconds per frame and heap allocations
// (operator new) per frame.
//
// BM_StageArt paints one stage's art (the look it opens with, sky and land, and its
// silhouette row) as a scene's build does before its first frame, at 1920 x 1080 and
// 3200 x 1440 side by side. BM_LookHandOver times what a level-up's frame waits for when the
// next look, painted on a worker over the fade's peak, is handed over, beside painting it in
// that frame.
//
//   stage_draw_bench [--screenshot-dir=DIR] [benchmark options]
//   --screenshot-dir writes the frame before each case's timed ones as
//   DIR/stage<N>-vision<V>-runs<R>-h<rows>-aa<A>.png (the two paths' files are the same
//   pixels).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BenchArgs.h"
#include "bench/support/CountingAllocator.h"
#include "bench/support/StageGame.h"
#include "content/PlayerRigParts.h"
#include "content/StageBackdrops.h"
#include "content/StageLooks.h"
#include "engine/render/Screen.h"
#include "game/run/Stages.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace {

constexpr int kSizes[][2] = {{1920, 1080}, {3200, 1440}};
constexpr int kWarmUpFrames = 20 * 60;
constexpr int kDrawnWarmUpFrames = 30;  // textures made and uploaded, label caches filled
constexpr int kTimedFrames = 300;

std::string gScreenshotDir;

void BM_StageDrawnFrame(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const bool vision = state.range(1) != 0;
    const int* size = kSizes[state.range(3)];
    const bool smooth = state.range(4) != 0;
    bench_support::StageGame game;
    std::string error;
    if (!game.open(scene, true, size[0], size[1], &error)) {
        state.SkipWithError(("cannot open the headless renderer: " + error).c_str());
        return;
    }
    game.keepVision = vision;
    game.renderer.setTexelByTexel(state.range(2) == 0);
    game.renderer.setAntiAlias(smooth);
    for (int i = 0; i < kWarmUpFrames; ++i) game.play();
    for (int i = 0; i < kDrawnWarmUpFrames; ++i) game.frame();
    if (!gScreenshotDir.empty()) {
        const std::string path = gScreenshotDir + "/stage" + std::to_string(scene) + "-vision" +
                                 std::to_string(vision ? 1 : 0) + "-runs" + std::to_string(state.range(2)) + "-h" +
                                 std::to_string(size[1]) + "-aa" + std::to_string(smooth ? 1 : 0) + ".png";
        if (!game.renderer.saveScreenshot(path, &error)) std::fprintf(stderr, "stage_draw_bench: %s\n", error.c_str());
    }

    const uint64_t before = bench_support::allocations();
    for (auto _ : state) {
        game.frame();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(bench_support::allocations() - before), benchmark::Counter::kAvgIterations);
    // Proof of what was drawn: the mask's opacity (1 while the darkness is on).
    float maskAlpha = 0.0f;
    if (eng::GameObject* mask = game.engine->find("VisionMask"))
        if (auto* sr = mask->getComponent<eng::SpriteRenderer>()) maskAlpha = sr->color.a;
    state.counters["vision_alpha"] = maskAlpha;
}
// Args: scene index, vision (1: the darkness held on), path (0: texel by texel, the plain
// rule; 1: through the row runs, as the game draws), size (0: 1920 x 1080, 1: 3200 x 1440),
// smooth edges (1, as the game draws; 0: hard). The variants of a case run side by side.
void stageCases(benchmark::internal::Benchmark* b) {
    const int cases[][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {3, 1}, {5, 1}, {7, 1}};
    for (const auto& c : cases) {
        b->Args({c[0], c[1], 0, 0, 1});
        for (int size = 0; size < 2; ++size)
            for (int smooth = 1; smooth >= 0; --smooth) b->Args({c[0], c[1], 1, size, smooth});
    }
}
BENCHMARK(BM_StageDrawnFrame)
    ->ArgNames({"stage", "vision", "runs", "size", "aa"})
    ->Apply(stageCases)
    // With --benchmark_repetitions, the quickest repetition too: on a busy machine the
    // others mostly measure the neighbours.
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

void BM_StageArt(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int* size = kSizes[state.range(1)];
    // Another stage's art first, untimed: a stage keeps only its own art, so this stage's is
    // let go and painted again, as on a stage change.
    const int other = scene == 1 ? 2 : 1;
    eng::Screen::setSize(size[0], size[1]);
    for (auto _ : state) {
        state.PauseTiming();
        content::stageLevelTextures(other);
        content::backdrops::tileTexture(other);
        state.ResumeTiming();
        if (scene == game::kRandomStage)
            benchmark::DoNotOptimize(content::randomStageTextures());
        else
            benchmark::DoNotOptimize(content::stageLevelTextures(scene));
        benchmark::DoNotOptimize(content::backdrops::tileTexture(scene));
    }
    eng::Screen::setSize(1920, 1080);
}
BENCHMARK(BM_StageArt)
    ->ArgNames({"stage", "size"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7}, {0, 1}})
    ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A level-up's look change. At the fade's peak the look on show goes and the next one starts
// painting on a worker thread while the peak's 0.1 s of frames go on (here six sleeps of
// 1/60 s stand for them); the first frame after it takes the look over. Timed: what that
// frame waits for (worker 1), beside painting the look in that frame (worker 0: the web
// build, which has no threads).
void BM_LookHandOver(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const int* size = kSizes[state.range(1)];
    const bool worker = state.range(2) != 0;
    eng::Screen::setSize(size[0], size[1]);
    const eng::TextureId next =
        scene == game::kRandomStage ? content::randomStageTextures()[1] : content::stageLevelTextures(scene)[1];
    for (auto _ : state) {
        state.PauseTiming();
        content::dropLook(next);
        if (worker) {
            content::prepareLook(next);
            for (int frame = 0; frame < 6; ++frame) std::this_thread::sleep_for(std::chrono::microseconds(16667));
        }
        state.ResumeTiming();
        content::showLook(next);
    }
    eng::Screen::setSize(1920, 1080);
}
BENCHMARK(BM_LookHandOver)
    ->ArgNames({"stage", "size", "worker"})
    ->ArgsProduct({{1, 3, 7}, {0, 1}, {1, 0}})
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The dark cover of a vision event, painted by the build of a stage that can darken (never
// in a frame of play): what such a stage's build adds to its BM_StageArt.
void BM_VisionMaskBuild(benchmark::State& state) {
    const int* size = kSizes[state.range(0)];
    eng::Screen::setSize(size[0], size[1]);
    for (auto _ : state) {
        state.PauseTiming();
        content::visionMaskTexture();  // unpainted, as a stage's build finds it
        state.ResumeTiming();
        content::paintVisionMask();
    }
    eng::Screen::setSize(1920, 1080);
}
BENCHMARK(BM_VisionMaskBuild)->ArgNames({"size"})->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    gScreenshotDir = bench_support::takeOption(argc, argv, "screenshot-dir");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
