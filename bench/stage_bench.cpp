// One frame of the real game: each stage (1-6 and the random stage 7) loaded the way the runner loads
// them (default bindings, the scene table, a fixed seed, a fresh data folder, no audio device),
// warmed up for 20 s of play with the figure jumping every 40 frames and its hearts topped up,
// so obstacles, pickups, trail segments and level-ups all keep running. Reports microseconds
// per frame, heap allocations (operator new) per frame made on the frame's thread (a worker
// beside it, such as the painter of the next look, is not the frame's cost) and the most in
// any one frame; the drawn case adds the headless renderer at 1280 x 720, the cost of a
// screenshot frame. BM_StagePlay plays longer runs with the autopilot and a random presser.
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
#include <string_view>
#include <utility>
#include <vector>

#include "content/AutopilotSetup.h"
#include "engine/core/Engine.h"
#include "game/extras/Autopilot.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"

// ---- counting allocator --------------------------------------------------------------------

#include "bench/support/CountingAllocator.h"
#include "bench/support/StageGame.h"

namespace {
// Stacks still to print (STAGE_BENCH_TRACE); only the timed frames set it.
std::atomic<long> gTraceLeft{0};
thread_local bool tInTrace = false;
thread_local bool tTraced = false;  // the frame's thread: workers beside it are not traced

void noteAllocation(std::size_t n) {
    if (!tTraced || gTraceLeft.load(std::memory_order_relaxed) <= 0 || tInTrace) return;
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

// With STAGE_BENCH_TRACE set, the next allocations print their stacks (after the warm-up).
void startTrace(int scene, bool drawn) {
    static const long traceCount = [] {
        const char* env = std::getenv("STAGE_BENCH_TRACE");
        return env ? std::atol(env) : 0L;
    }();
    if (traceCount <= 0) return;
    void* probe[4];
    backtrace(probe, 4);  // the first call loads the unwinder; keep that out of the trace
    std::fprintf(stderr, "==== stage %d%s: allocations of the timed frames\n", scene, drawn ? " (drawn)" : "");
    tTraced = true;
    gTraceLeft.store(traceCount);
}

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

    startTrace(scene, game.draw);

    uint64_t total = 0;
    uint64_t worst = 0;
    uint64_t framesAllocating = 0;
    for (auto _ : state) {
        uint64_t before = bench_support::threadAllocations();
        game.frame();
        uint64_t n = bench_support::threadAllocations() - before;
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


// ---- longer runs, other players ------------------------------------------------------------

// The same stages played for a minute or five by the built-in autopilot (it dies, takes the
// free continue once and retries) or by a random presser (the play controls at random moments,
// from the seed alone; a control is pressed only while it exists, as a player presses only the
// buttons on the screen: a refused press writes a warning to the log). Frames in which a
// scene loads (a retry) or a run ends (the record saved, the game-over panel built) are not
// steady frames and are counted apart.
enum class Player { Script, Autopilot, Presser };

// The presser's schedule, made before the timed frames so that pressing allocates nothing.
struct Presser {
    static constexpr const char* kControls[] = {"jump",     "jump",     "jump",   "jump",     "jump",   "jump",
                                                "dash",     "dash",     "dash",   "circle",   "triangle", "square",
                                                "pause",    "resume",   "continue", "continue-ad", "ad-close", "retry"};
    std::vector<std::pair<uint64_t, const char*>> presses;
    size_t next = 0;

    Presser(uint64_t seed, uint64_t frames) {
        uint64_t s = seed * 0x9E3779B97F4A7C15ull + 1;
        auto draw = [&s](uint64_t n) {
            s ^= s << 13;
            s ^= s >> 7;
            s ^= s << 17;
            return s % n;
        };
        constexpr uint64_t kCount = sizeof kControls / sizeof kControls[0];
        for (uint64_t f = 0; f < frames;) {
            f += 1 + draw(40);
            uint64_t k = draw(kCount);
            if (std::string_view(kControls[k]) == "retry" && draw(10) < 8) k = 0;  // a retry now and then
            presses.emplace_back(f, kControls[k]);
        }
    }
    void beforeFrame(eng::Engine& engine, uint64_t frame) {
        for (; next < presses.size() && presses[next].first <= frame; ++next)
            if (presses[next].first == frame && engine.controls().available(presses[next].second))
                engine.controls().press(presses[next].second);
    }
};

void BM_StagePlay(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    const auto player = static_cast<Player>(state.range(1));
    const int seconds = static_cast<int>(state.range(2));
    const auto seed = static_cast<uint64_t>(state.range(3));
    const uint64_t frames = static_cast<uint64_t>(seconds) * 60;
    StageGame game;
    std::string error;
    if (!game.open(scene, false, kWidth, kHeight, &error, false, seed)) {
        state.SkipWithError(("cannot open the stage: " + error).c_str());
        return;
    }
    game::Autopilot autopilot(content::autopilotTuning());
    autopilot.setRestarts(true);
    Presser presser(seed, kWarmUpFrames + frames + 1);
    eng::Engine& engine = *game.engine;
    auto frame = [&] {
        switch (player) {
            case Player::Script: game.play(); return;
            case Player::Autopilot: autopilot.beforeFrame(engine); break;
            case Player::Presser: presser.beforeFrame(engine, game.frames); break;
        }
        engine.frame(bench_support::kStageDt);
        ++game.frames;
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();

    startTrace(scene, false);
    uint64_t total = 0, worst = 0, framesAllocating = 0, loads = 0, loadAllocations = 0, ends = 0, endAllocations = 0;
    const int gameOversBefore = game::GameManager::gameOverCount;
    for (auto _ : state) {
        for (uint64_t i = 0; i < frames; ++i) {
            const uint64_t generation = engine.sceneGeneration();
            const int gameOvers = game::GameManager::gameOverCount;
            const uint64_t before = bench_support::threadAllocations();
            frame();
            const uint64_t n = bench_support::threadAllocations() - before;
            if (engine.sceneGeneration() != generation) {
                ++loads;
                loadAllocations += n;
                continue;
            }
            if (game::GameManager::gameOverCount != gameOvers) {
                ++ends;
                endAllocations += n;
                continue;
            }
            total += n;
            worst = std::max(worst, n);
            if (n) ++framesAllocating;
        }
        benchmark::ClobberMemory();
    }
    gTraceLeft.store(0);
    const double steady = static_cast<double>(frames - loads - ends);
    state.counters["allocs_per_frame"] = steady > 0 ? static_cast<double>(total) / steady : 0.0;
    state.counters["max_allocs_frame"] = static_cast<double>(worst);
    state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
    state.counters["scene_loads"] = static_cast<double>(loads);
    state.counters["load_allocs"] = static_cast<double>(loadAllocations);
    state.counters["game_overs"] = static_cast<double>(game::GameManager::gameOverCount - gameOversBefore);
    state.counters["game_over_allocs"] = static_cast<double>(endAllocations);
    if (game::GameManager* gm = game::GameManager::instance.get()) state.counters["score"] = static_cast<double>(gm->gameScore);
}
// Args: scene index, player (0 the script above, 1 the autopilot, 2 the random presser),
// seconds of play after the warm-up, seed. One iteration plays the whole run.
BENCHMARK(BM_StagePlay)
    ->ArgNames({"stage", "player", "seconds", "seed"})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7}, {0, 1, 2}, {300}, {3, 11}})
    ->ArgsProduct({{1, 2, 3, 4, 5, 6, 7}, {0, 1, 2}, {60}, {7}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
