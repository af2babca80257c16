// One frame of the real game: each stage (1-6 and the random stage 7) loaded the way the runner loads
// them (default bindings, the scene table, a fixed seed, a fresh data folder, no audio device),
// warmed up for 20 s of play with the figure jumping every 40 frames and its hearts topped up,
// so obstacles, pickups, trail segments and level-ups all keep running. Reports microseconds
// per frame, heap allocations (operator new) per frame and the most in any one frame; the
// drawn case adds the headless renderer at 1280 x 720, the cost of a screenshot frame.
//
//   stage_bench [benchmark options]
//   STAGE_BENCH_TRACE=N  after the warm-up, prints the call stack of the first N allocations
//                        of the timed frames (resolve the +0x offsets with addr2line -e).
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"

// ---- counting allocator --------------------------------------------------------------------

#include "bench/support/CountingAllocator.h"
#include "bench/support/StageGame.h"

namespace {
// Stacks still to print (STAGE_BENCH_TRACE); only the timed frames set it.
std::atomic<long> gTraceLeft{0};
thread_local bool tInTrace = false;

void noteAllocation(std::size_t n) {
    if (gTraceLeft.load(std::memory_order_relaxed) <= 0 || tInTrace) return;
    tInTrace = true;
    gTraceLeft.fetch_sub(1, std::memory_order_relaxed);
    void* frames[24];
    int depth = backtrace(frames, 24);
    char head[64];
    int len = std::snprintf(head, sizeof head, "---- allocation of %zu bytes\n", n);
    if (write(STDERR_FILENO, head, static_cast<size_t>(len)) < 0) {
        tInTrace = false;
        return;
    }
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    tInTrace = false;
}
// Counted first by the shared allocator, then traced here when asked.
const bool kTraceHooked = (bench_support::allocationHook = noteAllocation, true);
}  // namespace


// ---- the game ------------------------------------------------------------------------------

namespace {

constexpr int kWarmUpFrames = 20 * 60;
constexpr int kTimedFrames = 3000;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

using bench_support::StageGame;

void BM_StageFrame(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    StageGame game;
    std::string error;
    if (!game.open(scene, state.range(1) != 0, kWidth, kHeight, &error)) {
        state.SkipWithError(("cannot open the headless renderer: " + error).c_str());
        return;
    }
    for (int i = 0; i < kWarmUpFrames; ++i) game.frame();
    const int jumpsBefore = game.jumps;

    static const long traceCount = [] {
        const char* env = std::getenv("STAGE_BENCH_TRACE");
        return env ? std::atol(env) : 0L;
    }();
    if (traceCount > 0) {
        void* probe[4];
        backtrace(probe, 4);  // the first call loads the unwinder; keep that out of the trace
        std::fprintf(stderr, "==== stage %d%s: allocations of the timed frames\n", scene,
                     game.draw ? " (drawn)" : "");
        gTraceLeft.store(traceCount);
    }

    uint64_t total = 0;
    uint64_t worst = 0;
    uint64_t framesAllocating = 0;
    for (auto _ : state) {
        uint64_t before = bench_support::allocations();
        game.frame();
        uint64_t n = bench_support::allocations() - before;
        total += n;
        worst = std::max(worst, n);
        if (n) ++framesAllocating;
        benchmark::ClobberMemory();
    }
    gTraceLeft.store(0);

    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kAvgIterations);
    state.counters["max_allocs_frame"] = static_cast<double>(worst);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["jumps"] = static_cast<double>(game.jumps - jumpsBefore);
    state.counters["hearts_restored"] = static_cast<double>(game.heartsRestored);
    state.counters["sequences"] = static_cast<double>(game.engine->runningRoutineCount());
    // Proof the run is alive at the end: the world moves and the score grows.
    state.counters["time_scale"] = static_cast<double>(game.engine->timeScale());
    if (game::GameManager* gm = game::GameManager::instance.get()) {
        state.counters["score"] = static_cast<double>(gm->gameScore);
        state.counters["world_speed"] = static_cast<double>(gm->worldSpeed);
        state.counters["dead"] = gm->playerDie ? 1.0 : 0.0;
    }
    if (game::LevelSystem* ls = game.engine->findComponent<game::LevelSystem>()) state.counters["level"] = ls->level;
}
// Args: scene index, drawn (0 headless frame, 1 with the headless renderer drawing).
BENCHMARK(BM_StageFrame)
    ->ArgNames({"stage", "drawn"})
    ->Args({1, 0})
    ->Args({2, 0})
    ->Args({3, 0})
    ->Args({4, 0})
    ->Args({5, 0})
    ->Args({6, 0})
    ->Args({7, 0})
    ->Args({1, 1})
    ->Args({7, 1})
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
