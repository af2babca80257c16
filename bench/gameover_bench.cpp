// The game-over frame against an ordinary frame, in wall time: stage 1 loaded the way the
// runner loads it (headless, a fixed seed, a fresh data folder on the real disk), warmed up,
// then timed frame by frame. A game-over frame is GameManager::GameOver (best score, unlock
// level, notices and the save) followed by the frame it happens in. "sync" writes the save on
// the frame thread, as the store did before; "async" hands it to the background writer, as
// the game does now. Between timed frames the clock stops while the writer finishes, so
// every game over starts with the disk idle, as game overs seconds apart do in play.
//
//   gameover_bench [benchmark options]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "content/Bindings.h"
#include "content/DevOptions.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Screen.h"
#include "game/save/DataManager.h"
#include "game/run/GameManager.h"
#include "tests/support/TempDataDir.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 300;

struct Stage {
    test_support::TempDataDir dir{"polyrun-gameoverbench"};
    std::unique_ptr<eng::Engine> engine;

    explicit Stage(bool backgroundSaves) {
        eng::Log::setStderrEnabled(false);
        eng::Random::seed(20240611);
        content::devOptions().headless = true;
        eng::Screen::setSize(1280, 720);
        game::DataManager::setBackgroundSaves(backgroundSaves);
        engine = std::make_unique<eng::Engine>();
        content::bindDefaultControls(engine->controls());
        content::registerScenes(*engine);
        engine->loadScene(1);
        engine->applyPendingLoad();
        for (int i = 0; i < kWarmUpFrames; ++i) frame();
    }
    ~Stage() {
        engine.reset();
        game::DataManager::setBackgroundSaves(false);
    }
    void frame() {
        engine->frame(kDt);
        if (game::GameManager* gm = game::GameManager::instance.get(); gm && gm->hp < 3) gm->hp = 3;
    }
};

enum Mode { kOrdinary = 0, kGameOverSync = 1, kGameOverAsync = 2 };

void BM_Frame(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    Stage stage(mode == kGameOverAsync);
    game::GameManager* gm = game::GameManager::instance.get();
    game::DataManager* store = game::DataManager::instance.get();
    if (!gm || !store) {
        state.SkipWithError("stage 1 has no run manager or save store");
        return;
    }
    store->flushSaves();  // the first launch's save is not one of ours
    int savesBefore = store->saveCount();
    for (auto _ : state) {
        if (mode != kOrdinary) {
            gm->gameScore += 1.0f;  // a new best every time, so every game over has news to save
            gm->GameOver();
        }
        stage.frame();
        state.PauseTiming();
        store->flushSaves();
        stage.engine->setTimeScale(1.0f);  // back to play for the next frame
        state.ResumeTiming();
    }
    state.counters["saves"] = static_cast<double>(store->saveCount() - savesBefore);
}
// Arg: 0 an ordinary frame, 1 the game-over frame saving on the frame thread, 2 the
// game-over frame with the save in the background.
BENCHMARK(BM_Frame)
    ->ArgName("ordinary0_sync1_async2")
    ->Arg(kOrdinary)
    ->Arg(kGameOverSync)
    ->Arg(kGameOverAsync)
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
