// Scene flow through the real scenes: menu to stage, pause panel controls, retry, menu,
// quitting, and the kept services when a stage is started first.
#include <gtest/gtest.h>

#include "SpineFixture.h"
#include "content/Scenes.h"
#include "engine/core/Controls.h"
#include "engine/platform/Application.h"
#include "engine/physics/Physics.h"
#include "game/run/_SceneManage.h"

using namespace spine_test;

namespace {

// Members are destroyed in reverse order, so the engine and its kept services go first and the
// data folder last. Swapping the two would take the folder away while a store could still write to
// it.
struct Game {
    TempDataDir dir;
    eng::Engine e;
    // The first scene is applied at once instead of waiting for a frame, and the two frames after
    // it let the new objects run before a test looks at them. Without an argument the game starts
    // in the menu, scene 0.
    explicit Game(int first = 0) {
        content::registerScenes(e);
        e.loadScene(first);
        e.applyPendingLoad();
        step(2);
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) e.frame(kDt);
    }
    // The result is taken before the frames run, and the frames run even if the press was refused.
    // A scene load or panel change started by the control has therefore taken effect when this
    // returns, so callers can check it directly.
    bool press(const char* control) {
        bool ok = e.controls().press(control);
        step(2);
        return ok;
    }
};

}  // namespace

TEST(SceneFlow, SceneTableNamesAndIndices) {
    const char* names[] = {"Menu", "Stage1", "Stage2", "Stage3", "Stage4", "Stage5", "Stage6", "StageRandom"};
    eng::Engine e;
    content::registerScenes(e);
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(content::sceneName(i), names[i]);
        EXPECT_TRUE(e.hasScene(i));
        EXPECT_TRUE(e.hasScene(names[i]));
    }
    // One past the last index gives an empty string, not a null pointer.
    EXPECT_STREQ(content::sceneName(8), "");
}

TEST(SceneFlow, MenuStageButtonsOpenTheirStages) {
    Game g;
    ASSERT_EQ(g.e.activeSceneIndex(), 0);
    ASSERT_TRUE(g.press("stage1"));
    EXPECT_EQ(g.e.activeSceneIndex(), 1);
    ASSERT_TRUE(game::GameManager::instance);
    EXPECT_EQ(game::GameManager::instance->sceneIndex, 1);
    // Music is picked by scene index, so stage 1 has to be playing entry 1 of the table.
    EXPECT_EQ(game::SoundManger::instance->bgm->clip, game::SoundManger::instance->bgsound[1]);

    // The other entries, called as their buttons do.
    struct Case {
        // The lambdas capture nothing, so they convert to plain function pointers. LoadStage takes
        // the scene index itself: LoadStage(3) and LoadStage3() must both end in scene 3, and 7 is
        // the random stage.
        void (*call)(game::_SceneManage&);
        int scene;
    } cases[] = {{[](game::_SceneManage& m) { m.LoadStage3(); }, 3},
                 {[](game::_SceneManage& m) { m.LoadStage(3); }, 3},
                 {[](game::_SceneManage& m) { m.LoadStage(7); }, 7},
                 {[](game::_SceneManage& m) { m.LoadStage2(); }, 2},
                 {[](game::_SceneManage& m) { m.LoadStage4(); }, 4}};
    for (const Case& c : cases) {
        g.e.loadScene(0);
        g.step(2);
        // Looked up again in each round, because a pointer from the previous menu may belong to a
        // scene that is already gone.
        auto* menu = g.e.findComponent<game::_SceneManage>();
        ASSERT_NE(menu, nullptr);
        c.call(*menu);
        g.step(2);
        EXPECT_EQ(g.e.activeSceneIndex(), c.scene);
        EXPECT_EQ(game::GameManager::instance->sceneIndex, c.scene);
    }
    g.e.loadScene(0);
    g.step(2);
    g.e.findComponent<game::_SceneManage>()->LoadStage(9);  // not a stage: refused
    g.step(2);
    EXPECT_EQ(g.e.activeSceneIndex(), 0);
}

TEST(SceneFlow, PausePanelResumeRetryAndMenu) {
    Game g(1);
    // Held as a Ref because it turns false once its object is destroyed, which is what the check
    // after the retry relies on. A raw pointer would dangle there.
    eng::Ref<game::GameManager> first = game::GameManager::instance;
    ASSERT_TRUE(first);
    ASSERT_TRUE(g.press("pause"));
    // Frames keep running at time scale 0, which is why the panel's own controls can still be
    // pressed.
    EXPECT_EQ(g.e.timeScale(), 0.0f);
    EXPECT_TRUE(shown(first->pauseUi));
    EXPECT_FALSE(g.e.controls().available("pause"));  // a second press would find only "resume"
    ASSERT_TRUE(g.press("resume"));
    EXPECT_EQ(g.e.timeScale(), 1.0f);
    EXPECT_FALSE(shown(first->pauseUi));
    EXPECT_FALSE(first->isPause);

    ASSERT_TRUE(g.press("pause"));
    ASSERT_TRUE(g.press("retry"));
    // Retry is pressed while paused, so the time scale has to return to 1 or the new run would
    // start frozen.
    EXPECT_EQ(g.e.timeScale(), 1.0f);
    EXPECT_EQ(g.e.activeSceneIndex(), 1);
    EXPECT_FALSE(first);  // the old run manager went with its scene
    ASSERT_TRUE(game::GameManager::instance);
    EXPECT_FALSE(game::GameManager::instance->isPause);

    ASSERT_TRUE(g.press("pause"));
    ASSERT_TRUE(g.press("menu"));
    EXPECT_EQ(g.e.activeSceneIndex(), 0);
    EXPECT_EQ(g.e.timeScale(), 1.0f);
    // The sound object outlives the scene, so a pause left on its music would carry over into the
    // menu.
    EXPECT_FALSE(game::SoundManger::instance->bgm->isPaused());
}

TEST(SceneFlow, MuteStateShowsInTheNextScene) {
    Game g(1);
    ASSERT_TRUE(g.press("music"));
    // This reference is good only until the menu is loaded below; after that the menu's own
    // buttons are checked.
    game::GameManager& gm = *game::GameManager::instance;
    EXPECT_FALSE(shown(gm.SoundButtons[0]));
    EXPECT_TRUE(shown(gm.SoundButtons[1]));
    g.e.loadScene(0);
    g.step(2);
    auto* menu = g.e.findComponent<game::_SceneManage>();
    EXPECT_FALSE(shown(menu->SoundButtons[0]));
    EXPECT_TRUE(shown(menu->SoundButtons[1]));
    // Slots work in pairs: 0 and 1 for music, 2 and 3 for effects, the first shown while sound is
    // on and the second while it is muted. Muting music must leave the effects pair alone.
    EXPECT_TRUE(shown(menu->SoundButtons[2]));
    ASSERT_TRUE(g.press("effects"));
    EXPECT_FALSE(shown(menu->SoundButtons[2]));
    EXPECT_TRUE(shown(menu->SoundButtons[3]));
    EXPECT_TRUE(game::SoundManger::instance->effectMute);
}

TEST(SceneFlow, QuitSavesEvenWithNothingChanged) {
    Game g;
    ASSERT_TRUE(eng::Storage::exists(g.dir.saveFile()));
    // The file written at start is removed first, so finding one after the press proves that
    // quitting wrote it.
    ASSERT_TRUE(eng::Storage::remove(g.dir.saveFile()));
    // The request is kept for the whole process, not per engine, so one left by an earlier test
    // would make the check below pass wrongly.
    eng::Application::clearQuitRequest();
    ASSERT_TRUE(g.press("quit"));
    EXPECT_TRUE(eng::Storage::exists(g.dir.saveFile()));
    EXPECT_TRUE(eng::Application::quitRequested());
    eng::Application::clearQuitRequest();

    // A refused quit still leaves the record written and the menu open.
    eng::Application::setQuitAllowed(false);
    ASSERT_TRUE(eng::Storage::remove(g.dir.saveFile()));
    ASSERT_TRUE(g.press("quit"));
    eng::Application::setQuitAllowed(true);
    EXPECT_TRUE(eng::Storage::exists(g.dir.saveFile()));
    EXPECT_FALSE(eng::Application::quitRequested());
    EXPECT_EQ(g.e.activeSceneIndex(), 0);
}

TEST(SceneFlow, StageStartedFirstBringsItsOwnKeptServices) {
    Game g(4);
    ASSERT_TRUE(game::DataManager::instance);
    ASSERT_TRUE(game::SoundManger::instance);
    // Plain addresses are kept to show that later loads leave the very same objects in place, not
    // equal replacements.
    auto* store = game::DataManager::instance.get();
    auto* sound = game::SoundManger::instance.get();
    EXPECT_TRUE(eng::Storage::exists(g.dir.saveFile()));
    // The menu is entered twice with the random stage between, so both a first and a repeated load
    // get the chance to add a second copy. The counts below would show it.
    for (int scene : {0, 7, 0}) {
        g.e.loadScene(scene);
        g.step(2);
        EXPECT_EQ(game::DataManager::instance.get(), store);
        EXPECT_EQ(game::SoundManger::instance.get(), sound);
        EXPECT_EQ(g.e.findComponents<game::DataManager>().size(), 1u);
        EXPECT_EQ(g.e.findComponents<game::SoundManger>().size(), 1u);
    }
}

TEST(SceneFlow, EveryStageBuildsItsBase) {
    Game g;
    for (int scene = 1; scene <= 7; ++scene) {
        SCOPED_TRACE(scene);
        g.e.loadScene(scene);
        g.step(2);
        game::GameManager* gm = game::GameManager::instance.get();
        auto* ls = g.e.findComponent<game::LevelSystem>();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(ls, nullptr);
        EXPECT_NE(eng::Camera::main(), nullptr);
        eng::SpriteRenderer* bg = ls->bg->getComponent<eng::SpriteRenderer>();
        ASSERT_NE(bg, nullptr);
        EXPECT_TRUE(bg->useMaterial);
        // A material can hold an id that leads nowhere, so the id is resolved to a real texture.
        EXPECT_NE(eng::TextureLibrary::get(bg->material.mainTexture), nullptr);
        // The random stage needs a pool of at least six textures, while the others have a fixed
        // set in which each id must resolve.
        if (scene == 7)
            EXPECT_GE(ls->randomTex.size(), 6u);
        else
            for (eng::TextureId t : ls->levelTextures) EXPECT_NE(eng::TextureLibrary::get(t), nullptr);
        for (const auto& h : gm->hpImages) EXPECT_TRUE(shown(h));
        EXPECT_FALSE(shown(gm->gameOverUi));
        EXPECT_FALSE(shown(gm->pauseUi));
        EXPECT_NE(gm->dialogTexts, nullptr);
        EXPECT_NE(g.e.find("ControlsLayer"), nullptr);
        // The floor: solid ground both sides of the hole segment's slot.
        std::vector<eng::BoxCollider2D*> ground;
        g.e.find("Floor")->getComponentsInChildren(ground);
        ASSERT_GE(ground.size(), 2u);
        // Each collider under Floor is checked, so a single trigger or wrongly tagged piece fails
        // its stage.
        for (auto* b : ground) {
            EXPECT_EQ(b->gameObject().tag, "Ground");
            EXPECT_FALSE(b->isTrigger);
        }
    }
}
