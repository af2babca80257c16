// What the menu costs a phone left on it: the menu alone, beside the menu with its attract
// mode running (no replay stored, so the built-in autopilot plays stage 1 behind the
// caption), each as the runner plays them (the attract mode's presses before every frame).
// Timed by CPU time: logic only, then drawn by the headless renderer at
// 1280 x 720, then drawn into a real window of that size as a player's device draws it
// (skipped without a display; run under xvfb-run for one). Reports microseconds per frame
// and, on the attract case, its ratio to the plain menu of the same run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "bench/support/StageGame.h"
#include "game/extras/AttractMode.h"
#include "game/run/Stages.h"

namespace {

constexpr int kWarmUpFrames = 5 * 60;
constexpr int kFrames = 40 * 60;  // within the autopilot's show, which lasts a minute
constexpr int kWindowFrames = 10 * 60;

// This thread's CPU time; with a window the whole process's, for the graphics library
// draws on threads of its own.
double cpuSeconds(bool process) {
    timespec ts{};
    clock_gettime(process ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double gMenuUs[3] = {0.0, 0.0, 0.0};  // the plain menu's figure: undrawn, drawn headless, in a window

void BM_Menu(benchmark::State& state) {
    const bool attract = state.range(0) != 0;
    const int drawing = static_cast<int>(state.range(1));
    const bool drawn = drawing != 0;
    if (drawing == 2 && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display for a window (run under xvfb-run)");
        return;
    }
    bench_support::StageGame game;
    std::string error;
    if (!game.open(game::kMenuScene, drawn, 1280, 720, &error, drawing == 2)) {
        state.SkipWithError(error.c_str());
        return;
    }
    eng::Engine& engine = *game.engine;
    auto frame = [&] {
        game::AttractMode::beforeFrame(engine);
        engine.frame(bench_support::kStageDt);
        if (drawn) game.renderer.drawFrame(engine);
    };
    game::AttractMode* show = game::AttractMode::instance.get();
    if (!show) {
        state.SkipWithError("the menu has no attract mode");
        return;
    }
    if (attract) show->Begin();
    else show->idleSeconds = 1e9f;  // the menu as it was before the attract mode
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    double spent = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const int n = drawing == 2 ? kWindowFrames : kFrames;
        const double t0 = cpuSeconds(drawing == 2);
        for (int i = 0; i < n; ++i) frame();
        spent += cpuSeconds(drawing == 2) - t0;
        frames += n;
    }
    const double us = spent * 1e6 / static_cast<double>(frames);
    state.counters["frame_us"] = us;
    state.counters["show_running"] = show->running() ? 1.0 : 0.0;
    if (!attract) gMenuUs[drawing] = us;
    else if (gMenuUs[drawing] > 0.0) state.counters["ratio_to_menu"] = us / gMenuUs[drawing];
}
// Args: attract mode running (0/1), drawn (0: not, 1: headless, 2: in a window); the plain
// menu runs first.
BENCHMARK(BM_Menu)
    ->ArgNames({"attract", "drawn"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
