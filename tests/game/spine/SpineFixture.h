// Shared helpers for the spine tests: the shared temporary data folder and a small stage scene
// that holds only the base (kept services, run manager, level system, HUD).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/SoundSetup.h"
#include "content/StageContext.h"
#include "content/StageHud.h"
#include "engine/core/Engine.h"
#include "engine/platform/Storage.h"
#include "game/save/DataManager.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/screen/RewardsAdManager.h"
#include "game/screen/SD_scripts.h"
#include "game/sound/SoundManger.h"
#include "support/TempDataDir.h"

namespace spine_test {

// A fresh data folder per test, removed afterwards, and reading a file back.
using test_support::readFile;
using test_support::TempDataDir;

inline constexpr float kDt = 1.0f / 60.0f;

// A table the tests control: line n says "line n".
inline const game::SD_scripts& testLines() {
    static game::SD_scripts t = [] {
        game::SD_scripts s;
        for (int i = 0; i < 19; ++i) s.Texts.push_back({i, "line " + std::to_string(i)});
        return s;
    }();
    return t;
}

// What the small stage hands back to a test.
struct MiniStage {
    game::GameManager* gm = nullptr;
    game::LevelSystem* ls = nullptr;
};

// Registers a base-only stage at each given index (and an empty menu at 0). With a
// network, the stage also holds the rewarded ad service on it.
inline void registerMiniStages(eng::Engine& e, std::initializer_list<int> indices, eng::AdNetwork* ads = nullptr) {
    e.registerScene(0, "Menu", [](eng::Engine& en) { content::createKeptServices(en); });
    for (int index : indices) {
        e.registerScene(index, "Stage" + std::to_string(index), [ads](eng::Engine& en) {
            content::createKeptServices(en);
            content::StageContext ctx{en};
            auto& gmObj = en.createObject("GameManager");
            ctx.gameManager = &gmObj.addComponent<game::GameManager>();
            ctx.gameManager->dialogTexts = &testLines();
            auto& lsObj = en.createObject("LevelSystem");
            ctx.levelSystem = &lsObj.addComponent<game::LevelSystem>();
            ctx.levelSystem->levelTextures = {1, 2, 3};
            ctx.levelSystem->randomTex = {11, 12, 13, 14, 15, 16};
            auto& bg = en.createObject("Background");
            auto& r = bg.addComponent<eng::SpriteRenderer>();
            r.useMaterial = true;
            ctx.levelSystem->bg = &bg;
            auto& fade = en.createObject("Fade");
            ctx.levelSystem->fadeInOut = &fade.addComponent<eng::SpriteRenderer>();
            ctx.canvas = &content::ui::canvas(en, "HUD", 10);
            content::buildStageHud(ctx);
            if (ads) en.createObject("Ads").addComponent<game::RewardsAdManager>().network = ads;
        });
    }
}

inline MiniStage loadMiniStage(eng::Engine& e, int index) {
    e.loadScene(index);
    e.applyPendingLoad();
    e.frame(kDt);  // starts run
    return {game::GameManager::instance.get(), e.findComponent<game::LevelSystem>()};
}

inline bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); }

}  // namespace spine_test
