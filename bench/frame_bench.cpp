// One headless frame of a synthetic stage (about 300 objects) and its heap traffic.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"

#include "bench/support/CountingAllocator.h"

namespace {

using namespace eng;

// Builds a stage of moving trigger groups, sleeping routines and bobbing objects around one
// player, then times whole engine frames on it. buildStage() is registered as a scene and runs
// through the engine's own load path. BM_StageFrame warms that stage up before it reads the
// allocation counter, so the reported average covers steady frames and not the set-up. The hit
// count shows that triggers really fired during the run.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kGroups = 10;
constexpr int kPartsPerGroup = 5;
constexpr int kSequences = 20;
// Brings the total to 2 + 10 * (1 + 5) + 20 + 216 = 298 objects.
constexpr int kPlainObjects = 216;

// An obstacle group: walks its root from the spawn point to the finish line at every
// physics step, then jumps back (a teleport of all five colliders).
struct GroupMover : Component {
    float speed = 8.0f;
    Vec3 spawn{12, 0.5f, 0};
    Vec3 finish{-12, 0.5f, 0};
    void onPhysicsStep() override {
        GameObject& g = gameObject();
        Vec3 next = moveTowards(g.position(), finish, speed * engine().deltaTime());
        // The step that reaches finish places the group at spawn instead, so it is never left
        // standing at the finish line.
        g.setPosition(reached(next, finish) ? spawn : next);
    }
};

// The loop has no exit, so each Blinker keeps one suspended routine for the whole run; these are
// what the "sequences" counter reports.
struct Blinker : Component {
    WaitSeconds wait{0.1f};
    bool on = false;
    int blinks = 0;
    Routine blink() {
        for (;;) {
            on = !on;
            ++blinks;
            co_await wait;
        }
    }
    void onStart() override { startRoutine(blink()); }
};

// Light per-frame work: a bob on a sine and a counter, as a background or a label would.
struct Bobber : Component {
    float phase = 0.0f;
    float sum = 0.0f;
    void onFrame() override {
        phase += engine().deltaTime();
        Vec3 p = gameObject().localPosition();
        // Replaces y outright: x stays as buildStage() set it, while y swings within 0.1 of zero.
        p.y = std::sin(phase) * 0.1f;
        gameObject().setLocalPosition(p);
        sum += p.y;
    }
};

struct Hits : Component {
    int hits = 0;
    void onTriggerBegin(GameObject&) override { ++hits; }
};

void buildStage(Engine& e) {
    GameObject& floor = e.createObject("floor");
    floor.setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider2D>().size = {40, 1};

    GameObject& player = e.createObject("player");
    player.setPosition({-3, 0.5f, 0});
    player.addComponent<Rigidbody2D>();
    player.addComponent<CircleCollider2D>().radius = 0.5f;
    player.addComponent<Hits>();

    for (int g = 0; g < kGroups; ++g) {
        GameObject& root = e.createObject("group");
        auto& mover = root.addComponent<GroupMover>();
        // Spreads the groups along the path, from x = 12 for the first to 12 - 21.6 = -9.6 for the
        // last, so they do not reach the player together.
        root.setPosition({12.0f - 2.4f * static_cast<float>(g), 0.5f, 0});
        // Speeds 6, 7 and 8 in turn: the 24 units from spawn to finish take 4 s at 6 and 3 s at 8.
        mover.speed = 6.0f + static_cast<float>(g % 3);
        for (int k = 0; k < kPartsPerGroup; ++k) {
            GameObject& part = e.createObject("part", &root);
            part.setLocalPosition({0.3f * static_cast<float>(k), 0.4f * static_cast<float>(k % 2), 0});
            auto& box = part.addComponent<BoxCollider2D>();
            // Triggers report the overlap to Hits without pushing the player away.
            box.isTrigger = true;
            box.size = {0.3f, 0.3f};
        }
    }
    for (int i = 0; i < kSequences; ++i) e.createObject("blinker").addComponent<Blinker>();
    for (int i = 0; i < kPlainObjects; ++i) {
        GameObject& o = e.createObject("plain");
        o.setPosition({static_cast<float>(i % 20), static_cast<float>(i / 20), 0});
        // A different starting phase for each object keeps the bobs out of step.
        o.addComponent<Bobber>().phase = static_cast<float>(i);
    }
}

void BM_StageFrame(benchmark::State& state) {
    Log::setStderrEnabled(false);
    Engine e;
    e.registerScene(1, "Synthetic", buildStage);
    e.loadScene(1);
    e.applyPendingLoad();
    // 600 frames are 10 s of play, enough for even the slowest group to jump back to spawn at
    // least once.
    for (int i = 0; i < 600; ++i) e.frame(kDt);  // warm up: pools, contact pairs, frames

    long long before = static_cast<long long>(bench_support::allocations());
    for (auto _ : state) {
        e.frame(kDt);
        benchmark::ClobberMemory();
    }
    long long allocations = static_cast<long long>(bench_support::allocations()) - before;
    // kAvgIterations divides the total by the iteration count, giving allocations per frame.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(2 + kGroups * (1 + kPartsPerGroup) + kSequences + kPlainObjects);
    state.counters["sequences"] = static_cast<double>(e.runningRoutineCount());
    state.counters["hits"] = static_cast<double>(e.find("player")->getComponent<Hits>()->hits);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
