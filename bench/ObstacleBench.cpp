// Frame cost of a busy random stage's obstacle side: every type unlocked, top world speed,
// the pool warm (groups, cached models, hole trap and launchers all cycling).
#include <benchmark/benchmark.h>

#include "content/StageContext.h"
#include "content/WorldLayout.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"

static void BM_ObstacleStageFrame(benchmark::State& state) {
    eng::Log::setStderrEnabled(false);
    eng::Random::seed(42);
    eng::Engine engine;
    eng::GameObject& gmObj = engine.createObject("GameManager");
    gmObj.setActive(false);  // fields only: the obstacle side reads and writes them
    auto& gm = gmObj.addComponent<game::GameManager>();
    game::GameManager::instance = &gm;
    gm.sceneIndex = static_cast<int>(state.range(0));
    gm.worldSpeed = 2.5f;
    eng::GameObject& lsObj = engine.createObject("LevelSystem");
    lsObj.setActive(false);
    auto& ls = lsObj.addComponent<game::LevelSystem>();
    eng::GameObject& cam = engine.createObject("Main Camera");
    cam.setPosition(content::layout::kCameraPosition);
    cam.addComponent<eng::Camera>();
    content::StageContext ctx{engine};
    ctx.sceneIndex = gm.sceneIndex;
    ctx.camera = &cam;
    ctx.gameManager = &gm;
    ctx.levelSystem = &ls;
    content::buildObstacleRig(ctx);
    engine.frame(1.0f / 60.0f);
    for (int i = 0; i < 3; ++i) ls.levelup.raise();
    for (int i = 0; i < 60 * 60; ++i) engine.frame(1.0f / 60.0f);  // warm: every model cached
    for (auto _ : state) engine.frame(1.0f / 60.0f);
    game::GameManager::instance.reset();
}
BENCHMARK(BM_ObstacleStageFrame)->Arg(4)->Arg(7)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
