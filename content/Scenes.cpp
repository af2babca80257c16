// The game's scene table.
#include "content/Scenes.h"

#include "content/Widgets.h"
#include "engine/ui/Ui.h"

#include "content/MenuScene.h"
#include "content/StageScene.h"
#include "game/extras/RunMode.h"

namespace content {

namespace {
// Names the scenes and registers a builder for each index from the same table, so 0 builds the
// menu and 1 to 7 each build a stage.
const char* const kSceneNames[8] = {"Menu", "Stage1", "Stage2", "Stage3", "Stage4", "Stage5", "Stage6", "StageRandom"};
}  // namespace

// An index outside 0 to 7 gives an empty string, not null.
const char* sceneName(int index) { return index >= 0 && index < 8 ? kSceneNames[index] : ""; }

void registerScenes(eng::Engine& engine) {
    // No text of any screen draws under a readable size on a small, dense screen.
    eng::UiLabel::minCssPixels = kTextCss;
    // Each load tells the run's mode first: leaving a daily run or a challenge for another
    // scene ends it, and each of its stage's loads starts the same course.
    engine.registerScene(0, kSceneNames[0], [](eng::Engine& e) {
        game::RunMode::enterScene(0);
        buildMenuScene(e);
    });
    for (int i = 1; i <= 7; ++i)
        engine.registerScene(i, kSceneNames[i], [i](eng::Engine& e) {
            game::RunMode::enterScene(i);
            buildStageScene(e, i);
        });
}

}  // namespace content
