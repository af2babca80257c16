// The real menu and stage scenes: locks and what they tell, the colour panel through its
// controls, ranking, the reset with its confirmation, developer unlocks, screen fitting,
// and each stage's backgrounds and ad service.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "MenuFixture.h"
#include "content/Bindings.h"
#include "content/DevOptions.h"
#include "content/DialogueTable.h"
#include "content/Scenes.h"
#include "engine/core/Controls.h"
#include "engine/platform/Application.h"
#include "engine/platform/Storage.h"
#include "engine/platform/ScriptedAdNetwork.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPointer.h"
#include "game/look/BackGround.h"
#include "game/look/BackGroundManager.h"
#include "game/screen/CameraResolution.h"
#include "game/look/CustomColor.h"
#include "game/screen/DialongManager.h"
#include "game/save/ProgressManager.h"
#include "game/screen/RectSetting.h"
#include "game/screen/RewardsAdManager.h"
#include "game/screen/SD_scripts.h"
#include "game/sound/SoundManger.h"

using namespace menu_test;

namespace {

// Boots the registered scenes on a temporary save folder and a scripted ad network, then drives
// them as a player would: press() works a control and runs two frames, and the lookups read what
// the scene and the save hold afterwards. Member order matters. Members are destroyed in reverse,
// so the engine goes while the save folder still exists, and the destructor body has cleared the
// ad network pointer before ads itself goes.
struct Game {
    TempDataDir dir;
    eng::Engine e;
    eng::ScriptedAdNetwork ads;  // stages must not reach the desktop network in tests
    // The save is written before the scene loads, because the store reads its file on creation.
    // Game(2) writes level 2 with best scores 1234 in entry 0 and 77 in entry 6; Game(0) writes
    // nothing, so the store creates a fresh file and those scores are absent.
    explicit Game(int progress = 0, int first = 0) {
        eng::AdNetwork::setCurrent(&ads);
        if (progress > 0) {
            dir.writeSave(R"({"bestScore":[1234,0,0,0,0,0,77],"gameProgress":)" + std::to_string(progress) + "}");
        }
        content::registerScenes(e);
        e.loadScene(first);
        e.applyPendingLoad();
        step(e, 2);
    }
    ~Game() { eng::AdNetwork::setCurrent(nullptr); }
    static bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }
    // Returns whether the control could be pressed. The two frames run either way, so a scene load
    // or panel change set off by the press has happened before the caller checks it.
    bool press(const char* control) {
        bool ok = e.controls().press(control);
        step(e, 2);
        return ok;
    }
    // False for a hidden object, for one under a hidden parent and for a name the scene does not
    // have.
    bool active(const char* name) {
        eng::GameObject* o = e.find(name);
        return o && o->activeInHierarchy();
    }
    // Null means that no line is showing, so callers must check for it before they read the text.
    eng::UiLabel* dialogLine() {
        eng::GameObject* o = e.find("DialogLine");
        return o && o->activeSelf() ? o->getComponent<eng::UiLabel>() : nullptr;
    }
    // The index is a position in the dialogue table and must lie inside it.
    const std::string& line(int i) { return content::dialogueTable().Texts[static_cast<size_t>(i)].scripts; }
    // Goes through the store's instance on every call. After a scene load, ask again rather than
    // keep an old reference.
    game::SaveData& save() { return game::DataManager::instance->saveData; }
};

}  // namespace

TEST(MenuScene, LockedItemsSayWhatOpensThem) {
    Game g(0);
    for (int stage = 2; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        EXPECT_FALSE(g.active(("Stage" + std::to_string(stage) + "Button").c_str()));
        // The press itself succeeds on a locked stage: the lock answers it with a line instead of
        // a scene load.
        ASSERT_TRUE(g.press(("stage" + std::to_string(stage)).c_str()));
        EXPECT_EQ(g.e.activeSceneIndex(), 0) << "a locked stage does not load";
        ASSERT_NE(g.dialogLine(), nullptr);
        EXPECT_EQ(g.dialogLine()->text(), g.line(10 + stage));
    }
    ASSERT_TRUE(g.press("colours"));
    EXPECT_FALSE(g.active("ColourPanel"));
    EXPECT_EQ(g.dialogLine()->text(), g.line(11));
    // The swatches belong to the closed panel, so their controls are not offered either.
    EXPECT_FALSE(g.e.controls().available("color-circle-red"));
    // 130 frames are about 2.17 s, just past the two seconds that a line stays up.
    step(g.e, 130);
    EXPECT_EQ(g.dialogLine(), nullptr) << "the line goes after two seconds";
    // Stage 1 has no lock.
    ASSERT_TRUE(g.press("stage1"));
    // No explicit load is needed here, as the two frames inside press() carry it out.
    EXPECT_EQ(g.e.activeSceneIndex(), 1);
}

// Level 1 opens the colour panel but not the mixing, so both sides of that border are checked in
// one scene.
TEST(MenuScene, ColourPanelThroughItsControls) {
    Game g(1);
    ASSERT_TRUE(g.press("colours"));
    ASSERT_TRUE(g.active("ColourPanel"));
    ASSERT_TRUE(g.press("color-triangle-red"));
    // Saved colours are indexed by shape: 1 is the triangle, 2 the square.
    EXPECT_EQ(g.save().colors[1], eng::Color(1, 0, 0, 1));
    ASSERT_TRUE(g.press("color-square-navy"));
    EXPECT_EQ(g.save().colors[2], eng::Color(0, 0, 0.5f, 1));
    // Mixing needs level 2: its shape entries are locked and say so.
    ASSERT_TRUE(g.press("mix-shape-square"));
    EXPECT_EQ(g.dialogLine()->text(), g.line(18));
    EXPECT_FALSE(g.e.controls().available("mix-blue"));
    // The control that opens the panel also closes it on a second press.
    ASSERT_TRUE(g.press("colours"));
    EXPECT_FALSE(g.active("ColourPanel"));
}

TEST(MenuScene, MixingAndRankingAtLevelTwo) {
    Game g(2);
    ASSERT_TRUE(g.press("colours"));
    EXPECT_FALSE(g.e.controls().available("mix-blue")) << "no mixing before a shape is picked";
    ASSERT_TRUE(g.press("mix-shape-square"));
    auto* cc = g.e.findComponent<game::CustomColor>();
    ASSERT_NE(cc, nullptr);
    // The picked shape uses the same number as the saved colours, so 2 sends the mix to colors[2],
    // the square.
    EXPECT_EQ(cc->switchmodel, 2);
    ASSERT_TRUE(g.press("mix-slot-2"));
    // Slots are named from 1 but stored from 0: mix-slot-2 gives index 1.
    EXPECT_EQ(cc->switchIndex, 1);
    ASSERT_TRUE(g.press("mix-blue"));
    // Mixed channels may go above 1: the blue of 2 is stored as it is, not cut to 1.
    EXPECT_EQ(g.save().colors[2], eng::Color(1, 1, 2, 1));
    ASSERT_TRUE(g.press("mix-slot-1"));
    ASSERT_TRUE(g.press("mix-random"));
    // A random colour has no exact value to expect. Blue below 2 is enough to show that the mix
    // stored just before has been replaced.
    EXPECT_LT(g.save().colors[2].b, 2.0f);
    ASSERT_TRUE(g.press("cancel"));  // Escape closes the panel too
    EXPECT_FALSE(g.active("ColourPanel"));

    ASSERT_TRUE(g.press("ranking"));
    ASSERT_TRUE(g.active("RankingPanel"));
    auto* score0 = g.e.find("Score0")->getComponent<eng::UiLabel>();
    auto* score1 = g.e.find("Score1")->getComponent<eng::UiLabel>();
    auto* score6 = g.e.find("Score6")->getComponent<eng::UiLabel>();
    EXPECT_EQ(score0->text(), "1234");
    // A score of 0 counts as no score and shows dashes.
    EXPECT_EQ(score1->text(), " -- ");
    EXPECT_EQ(score6->text(), "77");
    ASSERT_TRUE(g.press("ranking-close"));
    EXPECT_FALSE(g.active("RankingPanel"));
}

// Level 7 opens all the buttons, so each has a live target. The first loop proves that the touch
// points hit their buttons on the bare menu; without it, a miss under an open panel could just
// mean a wrong point.
TEST(MenuScene, OpenPanelsSwallowTouchesMeantForTheMenuBeneath) {
    Game g(7);
    const char* const under[] = {"Stage1Button", "Stage2Button", "Stage3Button", "Stage4Button", "Stage5Button",
                                 "Stage6Button", "Stage7Button", "ColoursButton", "RankingButton", "ResetButton"};
    for (const char* name : under) {
        eng::GameObject* b = g.e.find(name);
        ASSERT_NE(b, nullptr) << name;
        eng::UiButton* hit = eng::uiButtonAt(touchPoint(*b));
        ASSERT_NE(hit, nullptr) << name;
        EXPECT_EQ(&hit->gameObject(), b) << "with no panel open the touch reaches " << name;
    }
    // The ranking closes through its own control, the other two through the shared cancel.
    const struct {
        const char* open;
        const char* panel;
        const char* close;
    } panels[] = {{"colours", "ColourPanel", "cancel"}, {"ranking", "RankingPanel", "ranking-close"},
                  {"reset", "ResetConfirm", "cancel"}};
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel);
        ASSERT_TRUE(g.press(p.open));
        eng::GameObject* panel = g.e.find(p.panel);
        ASSERT_TRUE(panel && panel->activeInHierarchy());
        for (const char* name : under) {
            eng::UiButton* hit = eng::uiButtonAt(touchPoint(*g.e.find(name)));
            // Hitting nothing is as good as hitting one of the panel's own buttons. The message
            // reads hit without a check because it is built on failure alone, and the test can
            // fail only when hit is not null.
            EXPECT_TRUE(!hit || within(&hit->gameObject(), panel))
                << "a touch on " << name << " went through the panel to " << hit->gameObject().name;
        }
        // A real touch on an empty part of the panel over the first stage button.
        eng::UiPointers fingers;
        // The lookup above only asks what lies under the point; this sends a full press and
        // release through the pointer code.
        eng::UiButton* pressed = fingers.down(1, touchPoint(*g.e.find("Stage1Button")));
        fingers.up(1);
        EXPECT_TRUE(!pressed || within(&pressed->gameObject(), panel));
        step(g.e, 2);
        // Checked after two more frames, so that a load requested by the release would have shown.
        EXPECT_EQ(g.e.activeSceneIndex(), 0) << "no stage started through the panel";
        // Each panel is closed again so that the next one opens over the bare menu.
        ASSERT_TRUE(g.press(p.close));
        EXPECT_FALSE(g.active(p.panel));
    }
}

// Cancel is tried first on a full save, to show that the question alone changes nothing; then the
// same save is really reset.
TEST(MenuScene, ResetAsksFirstThenStartsTheMenuAnew) {
    Game g(7);
    EXPECT_TRUE(g.active("Stage7Button"));
    ASSERT_TRUE(g.press("reset"));
    ASSERT_TRUE(g.active("ResetConfirm"));
    ASSERT_TRUE(g.press("cancel"));
    EXPECT_FALSE(g.active("ResetConfirm"));
    EXPECT_EQ(g.save().gameProgress, 7);
    // The confirm control exists only while the question is open, so a stray press cannot reset.
    EXPECT_FALSE(g.e.controls().available("confirm"));

    ASSERT_TRUE(g.press("reset"));
    ASSERT_TRUE(g.press("confirm"));
    EXPECT_EQ(g.save().gameProgress, 0);
    EXPECT_EQ(g.save().bestScore[0], 0.0f);
    EXPECT_EQ(g.e.activeSceneIndex(), 0);
    // The scene index is 0 before and after, so it cannot show a reload. The returned locks can.
    EXPECT_FALSE(g.active("Stage7Button")) << "the fresh menu shows the locks again";
    EXPECT_TRUE(g.active("Stage7ButtonLock"));
    // save() shows the copy in memory; reading the file proves that the reset was also written to
    // disk.
    EXPECT_NE(readFile(g.dir.saveFile()).find("\"gameProgress\":0"), std::string::npos);
}

TEST(MenuScene, UnlockAllIsADeveloperControlAndOption) {
    {
        // The inner block ends this game before the next begins. Two at once would share the one
        // current ad network, and the first to go would clear it for the other.
        Game g(0);
        ASSERT_TRUE(g.press("unlock-all"));
        for (const char* open : {"Stage2Button", "Stage3Button", "Stage7Button", "ColoursButton"})
            EXPECT_TRUE(g.active(open)) << open;
        for (const char* locked : {"Stage4Button", "Stage5Button", "Stage6Button"})
            EXPECT_FALSE(g.active(locked)) << locked;
        // The unlock is for display: the saved level stays at 0.
        EXPECT_EQ(g.save().gameProgress, 0);
    }
    // Set before the scene is built, since the option takes effect at the menu's start rather than
    // through a press.
    content::devOptions().unlockAll = true;
    {
        Game g(0);
        EXPECT_TRUE(g.active("Stage3Button"));
        EXPECT_FALSE(g.active("Stage4Button"));
    }
    // The option outlives the Game, so leaving it on would open the locks in later tests.
    content::devOptions().unlockAll = false;
}

TEST(MenuScene, MenuIsFittedToTheScreen) {
    // Declared before the Game, so it is destroyed after it and the default size returns once the
    // scene is gone.
    ScreenGuard guard;
    eng::Screen::setSize(2400, 1080);
    Game g(0);
    eng::GameObject* cam = g.e.find("Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->getComponent<game::CameraResolution>(), nullptr);
    // The view keeps the 1920 by 1080 shape: at equal height it fills 1920 / 2400 = 0.8 of the
    // width.
    EXPECT_NEAR(cam->getComponent<eng::Camera>()->viewport.w, 0.8f, 1e-6f);
    for (eng::Canvas* c : g.e.findComponents<eng::Canvas>()) {
        // A canvas inside another object is skipped; the fitting sits on the root ones.
        if (c->gameObject().parent()) continue;
        EXPECT_NE(c->gameObject().getComponent<game::RectSetting>(), nullptr) << c->gameObject().name;
    }
    EXPECT_TRUE(g.e.controls().available("set-resolution"));
    // The title settles and its caption fades in.
    step(g.e, 400);
    auto* caption = g.e.find("Caption")->getComponent<eng::UiLabel>();
    // At least 1 rather than exactly 1, because the fade's last steps go past full opacity.
    EXPECT_GE(caption->color().a, 1.0f);
}

// All seven stages load one after another in the same engine, so that anything an earlier stage
// leaves behind is still there for the count at the end.
TEST(StageScene, EveryStageHasScrollingBackdropsFittingAndItsOwnAdService) {
    Game g(0);
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        g.e.loadScene(stage);
        g.e.applyPendingLoad();
        step(g.e, 2);
        eng::GameObject* bg = g.e.find("Background");
        ASSERT_NE(bg, nullptr);
        auto* scroll = bg->getComponent<game::BackGround>();
        ASSERT_NE(scroll, nullptr);
        const float offset = bg->getComponent<eng::SpriteRenderer>()->material.textureOffset.x;
        auto* tiles = g.e.findComponent<game::BackGroundManager>();
        ASSERT_NE(tiles, nullptr);
        ASSERT_EQ(tiles->backgrounds.size(), 3u);
        const float x0 = tiles->backgrounds[0]->position().x;
        // Half a second of play: the backdrop scrolls by its texture offset, which grows, while
        // the tiles really move, to the left.
        step(g.e, 30);
        EXPECT_GT(bg->getComponent<eng::SpriteRenderer>()->material.textureOffset.x, offset);
        EXPECT_LT(tiles->backgrounds[0]->position().x, x0);
        ASSERT_TRUE(game::RewardsAdManager::instance);
        // The service must go with its stage. If it were kept across loads, the services would
        // pile up and the final count would exceed 1.
        EXPECT_FALSE(game::RewardsAdManager::instance->gameObject().keptAcrossLoads());
        EXPECT_NE(g.e.find("Main Camera")->getComponent<game::CameraResolution>(), nullptr);
        for (eng::Canvas* c : g.e.findComponents<eng::Canvas>()) {
            eng::GameObject& root = c->gameObject();
            // Objects kept across loads are not part of the stage under test, so their canvases
            // are left out.
            if (root.parent() || root.keptAcrossLoads()) continue;
            EXPECT_NE(root.getComponent<game::RectSetting>(), nullptr) << root.name;
            EXPECT_NE(root.getComponent<eng::UiRect>(), nullptr) << root.name;
        }
    }
    EXPECT_EQ(g.e.findComponents<game::RewardsAdManager>().size(), 1u) << "none left from earlier stages";
}

// "back" (the phone's back button, Escape on the desktop) on every screen of the menu and
// a stage: the panel on top closes, a run pauses and resumes, the bare menu saves and
// quits, and on the game-over panel and a pending continue it is not there to press.
TEST(MenuScene, BackDoesWhatEachScreenAsks) {
    using Check = std::function<void(Game&)>;
    // Fetched anew on every call, because each case builds its own Game and with it another run
    // manager.
    auto gm = [] { return game::GameManager::instance.get(); };
    // Time scale, pause flag and panel must agree; checking one alone would miss a half-finished
    // pause or resume.
    auto running = [gm](Game& g) {
        return g.e.timeScale() == 1.0f && !gm()->isPause && !Game::shown(gm()->pauseUi);
    };
    auto pausedWithPanel = [gm](Game& g) {
        return g.e.timeScale() == 0.0f && gm()->isPause && Game::shown(gm()->pauseUi);
    };
    // What the player does at its last heart, then the end of the run.
    auto gameOver = [gm](Game&) {
        gm()->playerDie = true;
        game::SoundManger::instance->GameOverSound(true);
        // The speed is put aside before it is zeroed; in the other order tempSpeed would hold 0.
        gm()->tempSpeed = gm()->worldSpeed;
        gm()->worldSpeed = 0;
        gm()->GameOver();
    };
    // A case is reached by pressing the open controls in order and then running extra, if there is
    // one. After that, back is pressed and after judges the result.
    struct Case {
        const char* screen;
        int scene;
        std::vector<const char*> open;  // controls pressed to reach the screen
        Check extra;                    // anything else it takes
        bool available;
        Check after;
    } cases[] = {
        {"menu", 0, {}, nullptr, true,
         [](Game& g) {
             EXPECT_TRUE(eng::Application::quitRequested());
             EXPECT_TRUE(eng::Storage::exists(g.dir.saveFile())) << "saved before it quits";
         }},
        {"menu settings", 0, {"settings"}, nullptr, true, [](Game& g) { EXPECT_FALSE(g.active("SettingsPanel")); }},
        {"menu controls page", 0, {"settings", "controls"}, nullptr, true,
         [](Game& g) {
             EXPECT_FALSE(g.active("ControlsPage"));
             EXPECT_TRUE(g.active("SettingsPanel")) << "one panel at a time";
         }},
        {"colour panel", 0, {"colours"}, nullptr, true, [](Game& g) { EXPECT_FALSE(g.active("ColourPanel")); }},
        {"ranking", 0, {"ranking"}, nullptr, true, [](Game& g) { EXPECT_FALSE(g.active("RankingPanel")); }},
        {"reset question", 0, {"reset"}, nullptr, true,
         [](Game& g) {
             EXPECT_FALSE(g.active("ResetConfirm"));
             EXPECT_EQ(g.save().gameProgress, 7) << "nothing was reset";
         }},
        {"running stage", 1, {}, nullptr, true, [=](Game& g) { EXPECT_TRUE(pausedWithPanel(g)); }},
        {"pause panel", 1, {"pause"}, nullptr, true,
         [=](Game& g) {
             EXPECT_TRUE(running(g));
             EXPECT_FALSE(game::SoundManger::instance->bgm->isPaused());
         }},
        {"settings over the pause panel", 1, {"pause", "settings"}, nullptr, true,
         [=](Game& g) {
             EXPECT_FALSE(g.active("SettingsPanel"));
             EXPECT_TRUE(pausedWithPanel(g)) << "still paused";
         }},
        {"game over", 1, {}, gameOver, false,
         [gm](Game& g) {
             EXPECT_EQ(g.e.timeScale(), 0.0f);
             EXPECT_TRUE(Game::shown(gm()->gameOverUi));
             // Time stands still because the run ended, not through a pause, so the flag must stay
             // false.
             EXPECT_FALSE(gm()->isPause);
         }},
        {"continue pending", 1, {}, [=](Game& g) { gameOver(g); ASSERT_TRUE(g.press("continue-ad")); }, false,
         [gm](Game& g) {
             EXPECT_EQ(g.e.timeScale(), 0.0f);
             EXPECT_TRUE(Game::shown(gm()->tempImage));
             EXPECT_TRUE(game::SoundManger::instance->bgm->isPaused()) << "the music stays stopped";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Level 7 unlocks the colour panel, and gives the reset question a level that it must not
        // lose.
        Game g(7, c.scene);
        for (const char* control : c.open) ASSERT_TRUE(g.press(control)) << control;
        if (c.extra) c.extra(g);
        step(g.e, 2);
        // Removed once the screen is reached, so a save file found afterwards was written by the
        // back press. The menu case relies on this.
        ASSERT_TRUE(eng::Storage::remove(g.dir.saveFile()));
        eng::Application::clearQuitRequest();
        EXPECT_EQ(g.e.controls().available("back"), c.available);
        // Where back is not offered, pressing it must also fail, and after then checks that the
        // screen is unchanged.
        EXPECT_EQ(g.press("back"), c.available);
        c.after(g);
        // The bare menu alone skips the check below. The running stage opens nothing either, but
        // its scene is 1.
        if (c.scene == 0 && c.open.empty()) continue;
        EXPECT_FALSE(eng::Application::quitRequested()) << "only the bare menu quits";
    }
    // The quit request is held outside the Game, so it is cleared for the tests that follow.
    eng::Application::clearQuitRequest();

    // Escape and the phone's back key press it first, everywhere.
    eng::Engine e;
    content::bindControls(e.controls());
    for (int key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        // Index 0 asks for the first control bound to the key. No scene is loaded, so this tests
        // the bindings alone.
        const std::string* control = e.controls().controlForKey(key, 0);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(*control, "back");
    }
}
