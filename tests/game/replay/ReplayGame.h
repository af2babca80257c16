// The real game in one engine for the replay, ghost and attract tests: the default key
// bindings, the scene table, a fresh data folder, recording on, frames run the way the
// runner runs them (the attract mode's presses first).
#pragma once

#include "content/Bindings.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "game/extras/AttractMode.h"
#include "game/extras/ReplayRecorder.h"
#include "game/extras/SettingsStore.h"
#include "support/TempDataDir.h"

namespace replay_test {

struct ReplayGame {
    ReplayGame() {
        game::SettingsStore::setOverrides({});
        game::ReplayRecorder::enabled = true;
        content::bindControls(e.controls());
        content::registerScenes(e);
    }
    void load(int scene) {
        e.loadScene(scene);
        e.applyPendingLoad();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            game::AttractMode::beforeFrame(e);
            e.frame(1.0f / 60.0f);
        }
    }
    // From a stage: pause, then the pause panel's menu button.
    void leaveForTheMenu() {
        e.controls().press("pause");
        frames(2);
        e.controls().press("menu");
        frames(2);
    }
    test_support::TempDataDir dir;
    eng::Engine e;
};

}  // namespace replay_test
