// Each setting does what it says in the real game: the players' gain, the earthquake's
// shake, the hit outline, the mirrored play buttons and remapped keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "content/Bindings.h"
#include "content/ObstacleCatalog.h"
#include "content/Scenes.h"
#include "content/SoundSetup.h"
#include "game/extras/SettingsStore.h"
#include "game/sound/SoundManger.h"
#include "game/obstacles/ObstacleFixture.h"
#include "game/player/PlayerFixture.h"
#include "support/TempDataDir.h"

namespace {

game::SettingsStore& store() { return game::SettingsStore::current(); }

// Builds a scene 0 holding just the kept services unless the engine already has a scene 0. The
// load is requested and then applied here, so the services' instances can be used on return
// without running a frame.
void bootMenuServices(eng::Engine& e) {
    if (!e.hasScene(0)) e.registerScene(0, "Menu", [](eng::Engine& en) { content::createKeptServices(en); });
    e.loadScene(0);
    e.applyPendingLoad();
}

}  // namespace

TEST(SettingsEffect, VolumesReachThePlayersGainAtOnceAndAfterARelaunch) {
    // Declared before the engines, so it is destroyed after them and the data folder outlives
    // whatever they still do on the way out.
    test_support::TempDataDir dir;
    game::SettingsStore::setOverrides({});
    {
        // The inner scope destroys this engine before the reload below, so the second sound
        // manager has to take its gains from the stored settings and not from the first one.
        eng::Engine e;
        bootMenuServices(e);
        game::SoundManger& sm = *game::SoundManger::instance.get();
        EXPECT_FLOAT_EQ(sm.bgm->volume, content::kMusicVolume);
        EXPECT_FLOAT_EQ(sm.effect->volume, content::kPlayerEffectVolume);
        store().edit([](game::GameSettings& s) {
            s.musicVolume = 40;
            s.effectsVolume = 0;
        });
        // Volumes are percentages that scale each player's base gain: 40 gives kMusicVolume * 0.4,
        // and 0 silences both effect players.
        sm.ApplyVolumeSettings();
        EXPECT_FLOAT_EQ(sm.bgm->volume, content::kMusicVolume * 0.4f);
        EXPECT_FLOAT_EQ(sm.effect->volume, 0.0f);
        EXPECT_FLOAT_EQ(sm.effect2->volume, 0.0f);
        // The mute switches keep their own rule: they mute, the gain stays.
        sm.BgmOnOff();
        EXPECT_TRUE(sm.bgm->mute());
        EXPECT_FLOAT_EQ(sm.bgm->volume, content::kMusicVolume * 0.4f);
    }
    store().reload();  // a relaunch
    eng::Engine e;
    bootMenuServices(e);
    game::SoundManger& sm = *game::SoundManger::instance.get();
    EXPECT_FLOAT_EQ(sm.bgm->volume, content::kMusicVolume * 0.4f);
    EXPECT_FLOAT_EQ(sm.effect2->volume, 0.0f);
    EXPECT_FALSE(sm.bgm->mute()) << "mute is not saved";
}

namespace {

class ShakeTest : public obstacle_tests::ObstacleTest {
protected:
    void SetUp() override {
        ObstacleTest::SetUp();
        game::SettingsStore::setOverrides({});
        // The catalogue and the game manager's scene index must name the same stage, and they
        // replace what the base SetUp left, so this comes after it.
        catalogue = content::obstacles::obstacleCatalog(2);  // the real earthquake model
        gm->sceneIndex = 2;
    }
    // The camera's largest distance from its home during an earthquake of stage 2.
    float largestShake() {
        eng::GameObject& camObj = engine.createObject("Main Camera");
        const eng::Vec3 home{0.0f, 3.0f, -8.5f};
        camObj.setPosition(home);
        camObj.addComponent<eng::Camera>();
        step();
        game::Obstacle& ob = makeGroup();
        startPass(ob, 5);
        // During the pass the camera is a child of the obstacle's model, so its world position
        // carries the model's shake. That is why position() is compared with home below.
        EXPECT_EQ(camObj.parent(), ob.currentModel());
        float most = 0.0f;
        for (int i = 0; i < 120; ++i) {
            step();
            eng::Vec3 p = camObj.position();
            // Depth is left out: only the sideways and vertical offset counts. An offset of 0.3
            // and 0.4 gives 0.5.
            most = std::max(most, std::hypot(p.x - home.x, p.y - home.y));
        }
        // Still active after the sampling loop, so the earthquake did not end while the largest
        // offset was being taken.
        EXPECT_TRUE(gm->earthquakeActive);
        step(60 * 5);  // the earthquake ends and lets the camera go
        EXPECT_EQ(camObj.parent(), nullptr);
        // The test calls this method three times on one engine, so each call removes its own
        // camera and steps once before the next call creates another "Main Camera".
        engine.destroy(&camObj);
        step();
        return most;
    }
    test_support::TempDataDir dir;
};

}  // namespace

TEST_F(ShakeTest, TheEarthquakeShakeScalesWithTheSettingAndZeroKeepsTheCameraStill) {
    store().edit([](game::GameSettings& s) { s.shake = 100; });
    // The full-strength result is the yardstick for the next check: if it were 0.4, half strength
    // would have to land within 0.02 of 0.2.
    float full = largestShake();
    EXPECT_GT(full, 0.1f) << "the earthquake shakes the view at full strength";
    store().edit([](game::GameSettings& s) { s.shake = 50; });
    EXPECT_NEAR(largestShake(), full * 0.5f, full * 0.05f);
    store().edit([](game::GameSettings& s) { s.shake = 0; });
    // Compared exactly, since the largest offset starts at 0 and only grows: a result of 0 means
    // that no sampled step moved the camera in x or y.
    EXPECT_EQ(largestShake(), 0.0f);
}

namespace {

class ReducedFlashingTest : public player_test::PlayerStage {
protected:
    // The stage is not loaded here but in hitAndWatch, so a test can edit the settings first and
    // the player starts with them.
    void SetUp() override { game::SettingsStore::setOverrides({}); }
    struct Seen {
        bool hidden = false;        // the figure's sprite went transparent
        bool outlined = false;      // the hit outline showed
        int invincibleFrames = 0;
    };
    // Lands the player, lets one obstacle hit it, then watches 90 steps, which is longer than the
    // expected 48 steps of invincibility, so the end of the blink is seen too.
    Seen hitAndWatch() {
        loadAndLand();
        game::PlayerController* pc = active();
        eng::GameObject& hit = touch("Obstacle", true);
        step();
        // The obstacle is there for a single step, so it cannot cause a second hit that would
        // lower hp again or lengthen the count.
        e.destroy(&hit);
        EXPECT_EQ(gm->hp, 2);
        Seen s;
        const eng::SpriteRenderer* sprite = pc->_sprite.get();
        for (int i = 0; i < 90; ++i) {
            // Sampled before each step, so the state left by the hit itself is counted as the
            // first frame.
            if (sprite->color.a < 0.5f) s.hidden = true;
            if (pc->hitOutline && pc->hitOutline->activeInHierarchy()) s.outlined = true;
            if (pc->isInvincible) ++s.invincibleFrames;
            step();
        }
        EXPECT_FALSE(pc->hitOutline && pc->hitOutline->activeInHierarchy()) << "gone when the blink ends";
        return s;
    }
};

}  // namespace

TEST_F(ReducedFlashingTest, AHitBlinksNormally) {
    Seen s = hitAndWatch();
    EXPECT_TRUE(s.hidden);
    EXPECT_FALSE(s.outlined);
    // 0.8 s at 60 steps a second is 48 steps, with one step of slack for where the blink's end
    // falls.
    EXPECT_NEAR(s.invincibleFrames, 48, 1);  // 4 blinks of 0.2 s
}

TEST_F(ReducedFlashingTest, WithReducedFlashingAHitShowsASteadyOutlineForTheSameTime) {
    store().edit([](game::GameSettings& v) { v.reducedFlashing = true; });
    Seen s = hitAndWatch();
    EXPECT_FALSE(s.hidden);
    EXPECT_TRUE(s.outlined);
    EXPECT_NEAR(s.invincibleFrames, 48, 1);
}

TEST(SettingsEffect, LeftHandedMirrorsJumpAndDashOntoEachOthersSideAtOnce) {
    test_support::TempDataDir dir;
    game::SettingsStore::setOverrides({});
    eng::Engine e;
    content::registerScenes(e);
    e.loadScene(1);
    e.applyPendingLoad();
    e.frame(1.0f / 60.0f);
    eng::UiRect* jump = e.find("JumpButton")->getComponent<eng::UiRect>();
    eng::UiRect* dash = e.find("DashButton")->getComponent<eng::UiRect>();
    ASSERT_TRUE(jump && dash);
    eng::Rect j0 = jump->rect(), d0 = dash->rect();
    const eng::Rect area = eng::UiRect::parentRectOf(jump->gameObject());
    // Reflects a rectangle within the parent area, keeping its width: in an area from 0 to 100, a
    // button at x 70 with width 20 goes to 100 - (70 + 20) = 10, so its right margin becomes its
    // left one.
    auto mirror = [&](const eng::Rect& r) { return area.x + area.w - (r.x - area.x + r.w); };
    ASSERT_GT(j0.x + j0.w * 0.5f, d0.x + d0.w * 0.5f) << "right-handed: jump on the right";

    store().edit([](game::GameSettings& s) { s.leftHanded = true; });
    // One frame lets the running stage pick up the change; the scene is not loaded again.
    e.frame(1.0f / 60.0f);
    eng::Rect j1 = jump->rect(), d1 = dash->rect();
    // Each button is the mirror image of where it was, so they swap sides.
    EXPECT_NEAR(j1.x, mirror(j0), 0.01f);
    EXPECT_NEAR(d1.x, mirror(d0), 0.01f);
    EXPECT_NEAR(j1.y, j0.y, 0.01f);
    EXPECT_LT(j1.x + j1.w * 0.5f, d1.x + d1.w * 0.5f);

    store().edit([](game::GameSettings& s) { s.leftHanded = false; });
    e.frame(1.0f / 60.0f);
    // Switching back must give the first position again, so mirroring may not build up from one
    // change to the next.
    EXPECT_NEAR(jump->rect().x, j0.x, 0.01f);
}

namespace {

// Counts presses of a few controls through the real key table.
struct KeyRig {
    // The handlers capture this, so a rig must stay where it was built and not be copied. The
    // captured names are string literals, which live for the whole program.
    KeyRig() {
        owner = &e.createObject("Owner");
        for (const char* c : {"jump", "dash", "pause"})
            e.controls().add(c, owner, [this, c] { pressed.push_back(c); });
        content::bindControls(e.controls());
    }
    // Returns just what this one key pressed, since the list is cleared first. An empty result
    // means none of the three registered controls fired.
    std::vector<std::string> keyPress(int key) {
        pressed.clear();
        e.controls().pressKey(key, 0);
        return pressed;
    }
    eng::Engine e;
    eng::GameObject* owner = nullptr;
    std::vector<std::string> pressed;
};

using Presses = std::vector<std::string>;

}  // namespace

TEST(SettingsEffect, ARemappedKeyPressesItsControlAndTheOldKeyNoLongerDoes) {
    test_support::TempDataDir dir;
    game::SettingsStore::setOverrides({});
    const content::KeyAction& jump = *content::findAction("jump");
    const content::KeyAction& dash = *content::findAction("dash");
    std::string message;
    ASSERT_TRUE(content::remapKey(jump, SDLK_k, message)) << message;
    {
        // A new rig is built after each change of keys, so bindControls runs with the keys as they
        // stand at that point.
        KeyRig rig;
        EXPECT_EQ(rig.keyPress(SDLK_k), Presses{"jump"});
        EXPECT_EQ(rig.keyPress(SDLK_SPACE), Presses{});
        EXPECT_EQ(rig.keyPress(SDLK_x), Presses{"dash"});
    }

    // A key another action had moves, and the message says so.
    ASSERT_TRUE(content::remapKey(jump, SDLK_x, message));
    EXPECT_NE(message.find("Dash"), std::string::npos) << message;
    // Dash had both X and left Shift; it loses only the key that moved.
    EXPECT_EQ(content::keysOf(dash), std::vector<int>{SDLK_LSHIFT});
    store().reload();  // and it all survives a relaunch
    {
        KeyRig rig;
        EXPECT_EQ(rig.keyPress(SDLK_x), Presses{"jump"});
        // Remapping replaces the action's earlier key, so K stops working for jump once X is
        // assigned.
        EXPECT_EQ(rig.keyPress(SDLK_k), Presses{});
        EXPECT_EQ(rig.keyPress(SDLK_LSHIFT), Presses{"dash"});
    }

    // Keys the game keeps for itself are refused and change nothing.
    for (int reserved : {SDLK_F11, SDLK_q, SDLK_F8}) {
        EXPECT_FALSE(content::remapKey(dash, reserved, message)) << SDL_GetKeyName(reserved);
        EXPECT_NE(message.find("kept"), std::string::npos) << message;
    }
    EXPECT_EQ(content::keysOf(dash), std::vector<int>{SDLK_LSHIFT});

    content::resetKeys();
    KeyRig rig;
    EXPECT_EQ(rig.keyPress(SDLK_SPACE), Presses{"jump"});
    EXPECT_EQ(rig.keyPress(SDLK_x), Presses{"dash"});
    EXPECT_EQ(rig.keyPress(SDLK_ESCAPE), Presses{"pause"});
}
