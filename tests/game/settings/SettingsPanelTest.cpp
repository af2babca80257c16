// The settings panel in the real menu and pause panel, driven by its controls as a
// player's taps and keys would.
#include <gtest/gtest.h>

#include <SDL.h>

#include "content/Bindings.h"
#include "content/Scenes.h"
#include "content/SoundSetup.h"
#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
#include "game/extras/SettingsStore.h"
#include "game/sound/SoundManger.h"
#include "support/TempDataDir.h"

namespace {

// Runs the real controls and scenes against a temporary data folder. Members are built in the
// order declared and destroyed in reverse, so the folder is there before the engine starts and is
// removed only after the engine is gone. Clearing the overrides stops values set by an earlier
// test from hiding what the panel changes.
struct Game {
    Game() {
        game::SettingsStore::setOverrides({});
        content::bindControls(e.controls());
        content::registerScenes(e);
    }
    // The load is only requested by loadScene; applyPendingLoad carries it out, and three frames
    // then run before a test touches the controls.
    void load(int scene) {
        e.loadScene(scene);
        e.applyPendingLoad();
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0f / 60.0f);
    }
    // Returns whether the control took the press, but runs a frame either way, so the next press
    // meets the panel as this one left it.
    bool press(const char* control) {
        bool ok = e.controls().press(control);
        frames(1);
        return ok;
    }
    test_support::TempDataDir dir;
    eng::Engine e;
};

// Asks the store again on every call, so a check made after reload() sees the values read from the
// file.
const game::GameSettings& settings() { return game::SettingsStore::current().values(); }

}  // namespace

TEST(SettingsPanel, TheMenuPanelChangesEverySettingAndTheChangesAreSaved) {
    Game g;
    g.load(0);
    EXPECT_FALSE(g.e.controls().available("music-volume-down")) << "closed until opened";
    ASSERT_TRUE(g.press("settings"));
    // A press moves a volume by 10: three take the music from 100 to 70, while the effects go 100,
    // 90, 100 and stay there.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.press("music-volume-down"));
    ASSERT_TRUE(g.press("effects-volume-down"));
    ASSERT_TRUE(g.press("effects-volume-up"));
    ASSERT_TRUE(g.press("effects-volume-up"));  // already at 100: stays there
    // Ten presses bring the shake from 100 to 0 and two more push against the end. The results go
    // unchecked here because only the final value matters.
    for (int i = 0; i < 12; ++i) g.press("shake-down");  // stops at 0
    ASSERT_TRUE(g.press("reduced-flashing"));
    ASSERT_TRUE(g.press("show-ghost"));
    EXPECT_FALSE(g.e.controls().available("left-handed")) << "on the touch page, not yet open";
    ASSERT_TRUE(g.press("settings-play"));
    EXPECT_FALSE(g.e.controls().available("music-volume-down")) << "the first page closed";
    ASSERT_TRUE(g.press("left-handed"));
    for (int i = 0; i < 8; ++i) g.press("control-size-up");  // stops at 150
    for (int i = 0; i < 9; ++i) g.press("control-opacity-down");  // stops at 30
    // One step up from the lower end gives 40, which shows that the extra presses down were not
    // stored up.
    g.press("control-opacity-up");
    // In order: music, effects, shake, reduced flashing, left-handed and show ghost. The ghost is
    // on by default, so its one press turned it off.
    game::GameSettings want{70, 100, 0, true, true, false};
    want.controlSize = 150;
    want.controlOpacity = 40;
    EXPECT_EQ(settings(), want);
    EXPECT_FLOAT_EQ(game::SoundManger::instance->bgm->volume, content::kMusicVolume * 0.7f) << "applied at once";

    // Reading the file again drops what is in memory, so the same values can only come back if the
    // presses saved them.
    game::SettingsStore::current().reload();
    EXPECT_EQ(settings(), want);
    ASSERT_TRUE(g.press("settings-sound"));
    EXPECT_TRUE(g.e.controls().available("music-volume-down"));
    ASSERT_TRUE(g.press("settings-close"));
    EXPECT_FALSE(g.e.controls().available("left-handed"));
}

TEST(SettingsPanel, TheComfortPageStepsThroughEachChoiceAndSavesIt) {
    Game g;
    g.load(0);
    ASSERT_TRUE(g.press("settings"));
    EXPECT_FALSE(g.e.controls().available("haptics")) << "on its own page";
    ASSERT_TRUE(g.press("comfort"));
    // Low by default: high, off, then low again.
    const int strengths[] = {game::kHapticsHigh, game::kHapticsOff, game::kHapticsLow};
    for (int want : strengths) {
        ASSERT_TRUE(g.press("haptics"));
        EXPECT_EQ(settings().haptics, want);
    }
    // A fourth press moves on from low, the default, to high. Otherwise the check after the reload
    // would pass even if nothing had been saved.
    ASSERT_TRUE(g.press("haptics"));
    ASSERT_TRUE(g.press("clear-shapes"));
    ASSERT_TRUE(g.press("frame-cap"));
    EXPECT_EQ(settings().frameCap, 30);
    EXPECT_TRUE(settings().clearShapes);
    eng::GameObject* shown = g.e.find("FrameCapSwitch");
    // The assertion ends the test when the switch or its text is missing, before the next line
    // follows the pointers.
    ASSERT_TRUE(shown && shown->findChild("Text"));
    EXPECT_EQ(shown->findChild("Text")->getComponent<eng::UiLabel>()->text(), "30 / s");

    game::SettingsStore::current().reload();
    EXPECT_EQ(settings().haptics, game::kHapticsHigh);
    EXPECT_TRUE(settings().clearShapes);
    EXPECT_EQ(settings().frameCap, 30);
    // Back closes the page and leaves the panel open.
    ASSERT_TRUE(g.press("back"));
    EXPECT_FALSE(g.e.controls().available("haptics"));
    EXPECT_TRUE(g.e.controls().available("settings-close"));
}

TEST(SettingsPanel, TheControlsPageRemapsTheNextKeyAndEscapeKeepsTheOldOne) {
    Game g;
    g.load(0);
    ASSERT_TRUE(g.press("settings"));
    ASSERT_TRUE(g.press("controls"));
    // The result is dereferenced unchecked, so an action named "jump" must exist in the bindings.
    const content::KeyAction& jump = *content::findAction("jump");

    // This press starts the capture; the next key goes to the remapping instead of to the control
    // it is bound to.
    ASSERT_TRUE(g.press("remap-jump"));
    EXPECT_TRUE(g.e.controls().capturingKey());
    g.e.controls().pressKey(SDLK_ESCAPE, 0);  // kept as it was; the panel stays open
    EXPECT_EQ(content::keysOf(jump), content::defaultKeysOf(jump));
    EXPECT_TRUE(g.e.controls().available("controls-close"));

    // Escape ended the first capture, so a new one has to be started before J can be taken.
    ASSERT_TRUE(g.press("remap-jump"));
    g.e.controls().pressKey(SDLK_j, 0);
    EXPECT_EQ(content::keysOf(jump), std::vector<int>{SDLK_j});
    const std::string* bound = g.e.controls().controlForKey(SDLK_j, 0);
    ASSERT_TRUE(bound);
    EXPECT_EQ(*bound, "jump") << "bound at once, without a relaunch";
    // The captured key replaces the whole list rather than joining it, so Space no longer leads to
    // any control.
    EXPECT_EQ(g.e.controls().controlForKey(SDLK_SPACE, 0), nullptr);

    ASSERT_TRUE(g.press("keys-reset"));
    EXPECT_EQ(content::keysOf(jump), content::defaultKeysOf(jump));
    ASSERT_TRUE(g.e.controls().controlForKey(SDLK_SPACE, 0));
    EXPECT_EQ(*g.e.controls().controlForKey(SDLK_SPACE, 0), "jump");
}

TEST(SettingsPanel, ThePausePanelOpensTheSameSettingsAndResumingClosesThem) {
    Game g;
    g.load(1);
    // Ninety frames at 60 a second let the stage run for 1.5 s before it is paused.
    g.frames(90);
    ASSERT_TRUE(g.press("pause"));
    ASSERT_TRUE(g.press("settings"));
    ASSERT_TRUE(g.press("settings-play"));
    ASSERT_TRUE(g.press("left-handed"));
    EXPECT_TRUE(settings().leftHanded);
    // Resuming is pressed with the touch page still open, so it has to close the settings as well
    // as let time run at full speed again.
    ASSERT_TRUE(g.press("resume"));
    EXPECT_FALSE(g.e.controls().available("left-handed"));
    EXPECT_EQ(g.e.timeScale(), 1.0f);
}
