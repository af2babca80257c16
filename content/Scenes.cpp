// The game's scene table.
#include "content/Scenes.h"

#include "content/MenuScene.h"
#include "content/StageScene.h"

namespace content {

namespace {
// Names the scenes and registers a builder for each index from the same table, so 0 builds the
// menu and 1 to 7 each build a stage.
const char* const kSceneNames[8] = {"Menu", "Stage1", "Stage2", "Stage3", "Stage4", "Stage5", "Stage6", "StageRandom"};
}  // namespace

// An index outside 0 to 7 gives an empty string, not null.
const char* sceneName(int index) { return index >= 0 && index < 8 ? kSceneNames[index] : ""; }

void registerScenes(eng::Engine& engine) {
    engine.registerScene(0, kSceneNames[0], [](eng::Engine& e) { buildMenuScene(e); });
    for (int i = 1; i <= 7; ++i)
        engine.registerScene(i, kSceneNames[i], [i](eng::Engine& e) { buildStageScene(e, i); });
}

}  // namespace content
