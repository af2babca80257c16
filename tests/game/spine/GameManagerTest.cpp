// The run manager: start of a run, game over, notices, pause, focus loss, the continue.
#include <gtest/gtest.h>

#include "SpineFixture.h"
#include "engine/core/Controls.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/ScriptedAdNetwork.h"
#include "engine/ui/UiPointer.h"

using namespace spine_test;

namespace {

// A loaded stage with short ways to its run manager, save data and sound. The two death methods
// play the player's part by hand, so a test can reach a game over without a figure. dir is
// declared first, so it is built before the engine and the stage and destroyed after them.
struct RunRig {
    TempDataDir dir;
    eng::Engine e;
    eng::ScriptedAdNetwork ads;
    MiniStage stage;
    explicit RunRig(int scene = 1, bool withAds = false) {
        // Without withAds the stage gets a null ad service, which is how the tests reach a
        // continue whose advertisement cannot come.
        registerMiniStages(e, {1, 6, 7}, withAds ? &ads : nullptr);
        stage = loadMiniStage(e, scene);
    }
    game::GameManager& gm() { return *stage.gm; }
    game::SaveData& save() { return game::DataManager::instance->saveData; }
    game::SoundManger& sound() { return *game::SoundManger::instance.get(); }
    // What the player component does at each kind of death.
    void heartDeath() {
        // The hearts must be at 0 before HpCheck() runs, because it sets the icons from hp.
        gm().hp = 0;
        gm().HpCheck();
        gm().playerDie = true;
        // directDie tells the two deaths apart for the continue: after a heart death hp goes from
        // 0 to 1, after a direct death the hearts that were left are kept.
        gm().directDie = false;
        sound().GameOverSound(true);
        gm().StopWorld();
        gm().GameOver();
    }
    void directDeath() {
        gm().playerDie = true;
        gm().directDie = true;
        sound().GameOverSound(true);
        // The speed at death is stored by hand here, where heartDeath() calls StopWorld().
        // ContinueRestoresTheRunOnce expects that speed back after both kinds of death.
        gm().tempSpeed = gm().worldSpeed;
        gm().GameOver();
    }
    // Reads from disk and not from saveData, so a test sees what was really written.
    std::string savedFile() { return readFile(dir.saveFile()); }
};

}  // namespace

TEST(GameManager, StartOfRunResetsStateAndTakesSavedColours) {
    TempDataDir dir;
    // The save has to exist before the stage loads. The red of 2 lies above the usual 0 to 1 and
    // is expected back unclamped.
    dir.writeSave(R"({"colors":[{"r":2,"g":0.5,"b":0,"a":1},{"r":0,"g":1,"b":0,"a":1},{"r":0,"g":0,"b":1,"a":1}]})");
    eng::Engine e;
    registerMiniStages(e, {1, 7});
    struct Case {
        int scene;
        float speed;
    } cases[] = {{1, 1.0f}, {7, 1.5f}, {1, 1.0f}};
    for (const Case& c : cases) {
        e.loadScene(c.scene);
        // The load is pending until this call; the manager looked up below must be the one of the
        // new scene.
        e.applyPendingLoad();
        // Objects the figures would bring, dirty from a previous run.
        game::GameManager& gm = *e.findComponent<game::GameManager>();
        auto& s = e.createObject("Shape").addComponent<eng::SpriteRenderer>();
        auto& s2 = e.createObject("Shape2").addComponent<eng::SpriteRenderer>();
        // The slots are filled and the fields dirtied before the first frame, because that frame
        // runs the start of the run, which resets the state and colours the shapes.
        gm.shapes[0] = &s;
        gm.shapes2[0] = &s2;
        gm.hp = 1;
        gm.gameScore = 99;
        gm.playerDie = gm.continueCheck = gm.isgrEvent = gm.isvsEvent = gm.isDraw = gm.earthquakeActive = true;
        gm.modelIndex = 2;
        e.frame(kDt);
        EXPECT_EQ(gm.sceneIndex, c.scene);
        EXPECT_FLOAT_EQ(gm.worldSpeed, c.speed);
        EXPECT_EQ(gm.hp, 3);
        EXPECT_EQ(gm.modelIndex, 0);
        EXPECT_FALSE(gm.playerDie || gm.continueCheck || gm.isgrEvent || gm.isvsEvent || gm.isDraw ||
                     gm.earthquakeActive);
        EXPECT_LT(gm.gameScore, 1.0f);  // reset, then one frame of score
        EXPECT_EQ(gm.colors[0], eng::Color(2, 0.5f, 0, 1));
        EXPECT_EQ(gm.colors[2], eng::Color(0, 0, 1, 1));
        EXPECT_EQ(s.color, gm.colors[0]);
        EXPECT_EQ(s2.color, gm.colors[0]);
    }
}

TEST(GameManager, GameOverRecordsScoreAndShowsTheBestMarker) {
    struct Case {
        float storedBest;
        float score;
        bool bestMarker;
        const char* line;
        float bestAfter;
    } cases[] = {
        {0, 0.0f, true, "Score: 0", 0},        // first game over: 0 >= 0
        {0, 57.9f, true, "Score: 57", 57},     // truncated toward zero
        {57, 57.0f, true, "Score: 57", 57},    // an equal score counts as a best
        {100, 57.9f, false, "Score: 57", 100}, // lower: nothing recorded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        RunRig run;
        // The rig loads scene 1, whose best score is kept in slot 0.
        run.save().bestScore[0] = c.storedBest;
        // The counter is static and lives on from case to case and test to test, so only the
        // difference can be checked.
        int before = game::GameManager::gameOverCount;
        eng::ScopedLogCapture log;
        run.gm().gameScore = c.score;
        run.heartDeath();
        EXPECT_EQ(game::GameManager::gameOverCount, before + 1);
        EXPECT_TRUE(log.sink.contains("Game Over"));
        EXPECT_EQ(run.e.timeScale(), 0.0f);
        EXPECT_TRUE(shown(run.gm().gameOverUi));
        EXPECT_EQ(shown(run.gm().bestImage), c.bestMarker);
        EXPECT_EQ(run.gm().scoreText->text(), c.line);
        // The best is stored as the whole number the label shows: 57.9 over a best of 0 stores 57,
        // while a best of 100 stays.
        EXPECT_EQ(run.save().bestScore[0], c.bestAfter);
        // The best score reached the file in the same step.
        game::SaveData expect = run.save();
        // The file is compared as a whole with the serialised save, so a field that was changed in
        // memory but not written would show too.
        EXPECT_EQ(run.savedFile(), game::DataManager::serialize(expect));
        // Time stands still after a game over.
        float s = run.gm().gameScore;
        // The frames still run, but at time scale 0 they must add nothing, hence the exact
        // comparison.
        for (int i = 0; i < 30; ++i) run.e.frame(kDt);
        EXPECT_EQ(run.gm().gameScore, s);
    }
}

TEST(GameManager, UnlockNoticesFollowTheProgress) {
    struct Case {
        const char* name;
        // best0 is played as the score of the run, and the game over itself records it; best1 is
        // put straight into the save as the best of the other stage.
        float best0, best1;
        std::array<bool, 7> flagsBefore;
        const char* notice1;  // nullptr: hidden
        const char* notice2;
        std::array<bool, 7> flagsAfter;
    } cases[] = {
        {"nothing reached", 100, 0, {}, nullptr, nullptr, {}},
        {"progress 1", 600, 0, {}, "line 4", nullptr, {true}},
        {"0 to 2 in one run", 1000, 0, {}, "line 4", "line 5", {true, true}},
        {"progress 2 after 1", 1000, 0, {true}, "line 5", nullptr, {true, true}},
        {"progress 2 already told", 1000, 0, {true, true}, nullptr, nullptr, {true, true}},
        {"progress 3 with a missed 2", 1000, 1000, {true}, "line 6", nullptr, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRig run;
        run.save().bestScore[1] = c.best1;
        run.save().unlockeds = c.flagsBefore;
        run.gm().gameScore = c.best0;
        run.heartDeath();
        // A null text stands for a hidden label. Its text is then not looked at, since a label out
        // of sight may hold anything.
        auto check = [](const eng::Ref<eng::UiLabel>& l, const char* text) {
            EXPECT_EQ(l->gameObject().activeSelf(), text != nullptr);
            if (text) {
                EXPECT_EQ(l->text(), text);
            }
        };
        check(run.gm().noticeText, c.notice1);
        check(run.gm().noticeText2, c.notice2);
        EXPECT_EQ(run.save().unlockeds, c.flagsAfter);
        EXPECT_NE(run.savedFile().find(c.flagsAfter[0] ? R"("unlockeds":[true)" : R"("unlockeds":[false)"),
                  std::string::npos);
    }
}

TEST(GameManager, PauseAndTimeSetToggleTimeAndMusic) {
    RunRig run;
    game::GameManager& gm = run.gm();
    gm.PauseGame();
    EXPECT_TRUE(shown(gm.pauseUi));
    EXPECT_TRUE(gm.isPause);
    EXPECT_EQ(run.e.timeScale(), 0.0f);
    EXPECT_TRUE(run.sound().bgm->isPaused());
    // The second call must not act as a toggle; leaving the pause is the work of TimeSet().
    gm.PauseGame();  // while paused: nothing
    EXPECT_EQ(run.e.timeScale(), 0.0f);
    EXPECT_TRUE(gm.isPause);
    gm.TimeSet();
    EXPECT_FALSE(gm.isPause);
    EXPECT_EQ(run.e.timeScale(), 1.0f);
    EXPECT_FALSE(run.sound().bgm->isPaused());
    EXPECT_TRUE(shown(gm.pauseUi));  // the resume control hides the panel, not TimeSet

    // Any scale but exactly 1 counts as stopped, a game over's 0 included.
    for (float scale : {0.0f, 0.5f}) {
        run.e.setTimeScale(scale);
        // Set again by hand, because the TimeSet() before cleared it and setTimeScale() is given
        // only the scale.
        gm.isPause = true;
        gm.TimeSet();
        EXPECT_FALSE(gm.isPause);
        EXPECT_EQ(run.e.timeScale(), 1.0f);
    }
}

// The pause silences the whole run, not only its music: an earthquake's rumble stops with
// it, and the resume brings back what was playing (and nothing that had already ended).
TEST(GameManager, PauseSilencesEveryRunSoundAndResumeBringsBackWhatWasPlaying) {
    RunRig run;
    game::GameManager& gm = run.gm();
    game::SoundManger& sm = run.sound();
    sm.PlayEffect(0);
    // Stopping by hand stands in for a sound that ran to its end. It leaves one ended effect
    // beside one that is playing, so the resume has to tell them apart.
    sm.effect->stop();              // the jump sound is over
    sm.PlayObjectEffect(1, true);   // the earthquake's rumble
    ASSERT_TRUE(sm.bgm->isPlaying());
    gm.PauseGame();
    EXPECT_FALSE(sm.bgm->isPlaying());
    EXPECT_FALSE(sm.effect2->isPlaying()) << "the rumble plays over the pause panel";
    EXPECT_FALSE(sm.effect->isPlaying());
    // Taken after the pause: a rumble that was merely muted would move on during the 30 frames.
    const float rumbleAt = sm.effect2->position();
    for (int i = 0; i < 30; ++i) run.e.frame(kDt);
    EXPECT_EQ(sm.effect2->position(), rumbleAt);
    gm.TimeSet();
    EXPECT_TRUE(sm.bgm->isPlaying());
    EXPECT_TRUE(sm.effect2->isPlaying());
    // The same clip, still looping, shows that the old sound was taken up again and not replaced.
    EXPECT_EQ(sm.effect2->clip, sm.objecteffect[1]);
    EXPECT_TRUE(sm.effect2->loop);
    EXPECT_FALSE(sm.effect->isPlaying()) << "an effect that had ended stays ended";
}

// A run that ends in an earthquake ends its rumble too, by either kind of death, while the
// death sound plays out; the continue, which lets the quake go on, brings the rumble back.
TEST(GameManager, GameOverSilencesTheRumbleAndTheContinueBringsItBack) {
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct ? "direct death" : "heart death");
        RunRig run;
        game::GameManager& gm = run.gm();
        game::SoundManger& sm = run.sound();
        sm.PlayObjectEffect(1, true);  // the earthquake's rumble
        // The death sound plays on effect and the rumble on effect2, so the game over can silence
        // one and let the other finish.
        sm.PlayEffect(3);              // the death sound
        if (direct)
            run.directDeath();
        else
            run.heartDeath();
        EXPECT_FALSE(sm.effect2->isPlaying()) << "the rumble plays over the game-over panel";
        EXPECT_FALSE(sm.bgm->isPlaying());
        EXPECT_TRUE(sm.effect->isPlaying()) << "the death sound is cut";
        gm.NoAdsContinue();
        EXPECT_TRUE(sm.effect2->isPlaying());
        EXPECT_EQ(sm.effect2->clip, sm.objecteffect[1]);
        EXPECT_TRUE(sm.bgm->isPlaying());
    }
}

TEST(GameManager, LosingFocusPausesOnlyARunningRun) {
    struct Case {
        const char* name;
        // Brings the run into the state in which the event finds it; the first four rows leave it
        // running.
        std::function<void(RunRig&)> setUp;
        eng::AppEvent event;
        bool pauses;
    } cases[] = {
        {"focus lost", [](RunRig&) {}, eng::AppEvent::FocusLost, true},
        {"minimised", [](RunRig&) {}, eng::AppEvent::Minimised, true},
        {"background", [](RunRig&) {}, eng::AppEvent::Background, true},
        {"focus gained", [](RunRig&) {}, eng::AppEvent::FocusGained, false},
        {"dying", [](RunRig& r) { r.gm().playerDie = true; }, eng::AppEvent::FocusLost, false},
        {"game over", [](RunRig& r) { r.heartDeath(); }, eng::AppEvent::FocusLost, false},
        {"already paused", [](RunRig& r) { r.gm().PauseGame(); }, eng::AppEvent::Background, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRig run;
        c.setUp(run);
        // Taken after setUp, so a run that already stands at scale 0 is compared with its own
        // state and not with a running one.
        float scaleBefore = run.e.timeScale();
        bool pauseShownBefore = shown(run.gm().pauseUi);
        // The results are checked with no frame in between, so the pause has to take effect within
        // this call.
        eng::Application::raise(c.event);
        if (c.pauses) {
            EXPECT_TRUE(run.gm().isPause);
            EXPECT_TRUE(shown(run.gm().pauseUi));
            EXPECT_EQ(run.e.timeScale(), 0.0f);
        } else {
            EXPECT_EQ(run.e.timeScale(), scaleBefore);
            EXPECT_EQ(shown(run.gm().pauseUi), pauseShownBefore);
        }
    }
}

TEST(GameManager, HeartIconsFollowHp) {
    RunRig run;
    game::GameManager& gm = run.gm();
    // The rows share one run, so each starts from the icons of the row before: 2 has to relight
    // two after 0 cleared them. 4 and -1 lie outside 0 to 3 and expect all three lit.
    struct Case {
        int hp;
        std::array<bool, 3> icons;
    } cases[] = {{0, {false, false, false}}, {2, {true, true, false}}, {1, {true, false, false}},
                 {3, {true, true, true}},    {4, {true, true, true}},  {-1, {true, true, true}}};
    for (const Case& c : cases) {
        gm.hp = c.hp;
        gm.HpCheck();
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shown(gm.hpImages[i]), c.icons[i]) << c.hp << " " << i;
    }
}

// Both continue forms after both kinds of death (the player's part is played by hand).
TEST(GameManager, ContinueRestoresTheRunOnce) {
    struct Case {
        const char* name;
        bool direct;
        bool withAd;
        int hpAfter;
        // directDie stays set in one case only, a direct death continued by advertisement; the
        // free continue clears it.
        bool directDieAfter;
    } cases[] = {
        {"heart death, free continue", false, false, 1, false},
        {"heart death, advertisement", false, true, 1, false},
        {"direct death, free continue", true, false, 2, false},
        {"direct death, advertisement", true, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunRig run(1, true);
        game::GameManager& gm = run.gm();
        int raised = 0;
        gm.continueEvent.subscribe([&] { ++raised; });
        // Scene 1 starts at speed 1.0. Raising it first makes the speed at death differ from the
        // starting speed, so a continue that merely reset the speed would fail.
        gm.LevelSpeedUp();
        gm.LevelSpeedUp();  // 2.0 at the death
        if (c.direct) {
            // Two hearts differ both from the full three and from the one heart given after a
            // heart death, so the check shows that they were kept.
            gm.hp = 2;
            gm.HpCheck();
            run.directDeath();
        } else {
            run.heartDeath();
        }
        std::array<bool, 3> iconsBefore{shown(gm.hpImages[0]), shown(gm.hpImages[1]), shown(gm.hpImages[2])};
        ASSERT_TRUE(run.sound().bgm->isPaused());

        if (c.withAd) {
            ASSERT_TRUE(run.e.controls().press("continue-ad"));
            EXPECT_TRUE(shown(gm.tempImage));
            run.e.frame(kDt);  // the load answer reaches the frame thread; the ad shows
            // Showing the advertisement grants nothing yet; the run goes on only after it has
            // closed.
            EXPECT_EQ(raised, 0);
            EXPECT_EQ(run.e.timeScale(), 0.0f);
            ASSERT_NE(run.ads.lastAd(), nullptr);
            run.ads.lastAd()->close();
            // The closing is taken up in a frame, like the load answer, so the checks below need
            // this one.
            run.e.frame(kDt);
        } else {
            ASSERT_TRUE(run.e.controls().press("continue"));
        }
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(gm.hp, c.hpAfter);
        EXPECT_EQ(gm.directDie, c.directDieAfter);
        EXPECT_TRUE(gm.continueCheck);
        EXPECT_FALSE(gm.playerDie);
        EXPECT_FLOAT_EQ(gm.worldSpeed, 2.0f);
        EXPECT_EQ(run.e.timeScale(), 1.0f);
        EXPECT_FALSE(shown(gm.gameOverUi));
        EXPECT_FALSE(shown(gm.tempImage));
        EXPECT_FALSE(run.sound().bgm->isPaused());
        if (c.direct) {
            for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shown(gm.hpImages[i]), iconsBefore[i]);
        } else {
            EXPECT_TRUE(shown(gm.hpImages[0]));
            EXPECT_FALSE(shown(gm.hpImages[1]));
            EXPECT_FALSE(shown(gm.hpImages[2]));
        }

        // A second death: the continue is gone, the other controls take its place.
        run.heartDeath();
        EXPECT_FALSE(shown(gm.gOverButtons[0]));
        EXPECT_TRUE(shown(gm.gOverButtons[1]));
        EXPECT_FALSE(run.e.controls().available("continue"));
        EXPECT_FALSE(run.e.controls().available("continue-ad"));
        EXPECT_TRUE(run.e.controls().available("retry"));
        EXPECT_TRUE(run.e.controls().available("menu"));
        // Called directly, past the controls: the methods must refuse a second continue
        // themselves, not rely on the hidden buttons. The raise count staying at 1 shows that
        // neither got through.
        gm.ContinueGame();
        gm.NoAdsContinue();
        EXPECT_EQ(raised, 1);
        EXPECT_FALSE(shown(gm.tempImage));
        EXPECT_EQ(run.e.timeScale(), 0.0f);
    }
}

TEST(GameManager, ContinueWithoutAdvertisementStaysPendingWithEveryWayOut) {
    RunRig run;  // no ad service in this stage
    game::GameManager& gm = run.gm();
    run.heartDeath();
    eng::ScopedLogCapture log;
    ASSERT_TRUE(run.e.controls().press("continue-ad"));
    EXPECT_TRUE(log.sink.contains("Continue"));
    EXPECT_EQ(log.sink.count(eng::LogLevel::Warning), 1u);
    // Waiting changes nothing: the plate stays up and the run is neither continued nor lost.
    for (int i = 0; i < 60; ++i) run.e.frame(kDt);
    EXPECT_TRUE(shown(gm.tempImage));
    EXPECT_TRUE(shown(gm.gameOverUi));
    EXPECT_FALSE(gm.continueCheck);
    EXPECT_EQ(run.e.timeScale(), 0.0f);
    EXPECT_TRUE(run.e.controls().available("retry"));
    EXPECT_TRUE(run.e.controls().available("menu"));
    // The free continue still works while the other one is pending, and takes hp from 0 to 1.
    EXPECT_TRUE(run.e.controls().press("continue"));
    EXPECT_TRUE(gm.continueCheck);
    EXPECT_EQ(gm.hp, 1);
}

TEST(GameManager, AdvertisementClosingAfterTheFreeContinueGivesNothingMore) {
    RunRig run(1, true);
    game::GameManager& gm = run.gm();
    int raised = 0;
    gm.continueEvent.subscribe([&] { ++raised; });
    run.heartDeath();
    gm.ContinueGame();
    // This frame delivers the load answer, so the advertisement is already showing when the player
    // takes the free continue.
    run.e.frame(kDt);
    ASSERT_NE(run.ads.lastAd(), nullptr);
    gm.NoAdsContinue();  // the player gives up waiting
    EXPECT_EQ(gm.hp, 1);
    // The late closing arrives in a run that has gone on. A second grant would raise the event
    // again, so the raises are counted as well as the hearts.
    run.ads.lastAd()->close();
    run.e.frame(kDt);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(gm.hp, 1);
}

TEST(GameManager, PauseControlIsOutOfReachDuringGameOver) {
    RunRig run;
    EXPECT_TRUE(run.e.controls().available("pause"));
    run.heartDeath();
    run.e.frame(kDt);
    EXPECT_FALSE(run.e.controls().available("pause"));
    EXPECT_EQ(run.e.timeScale(), 0.0f);
    // The continue gives the pause control back, so it is the game over that holds it and not the
    // rest of the run.
    run.gm().NoAdsContinue();
    run.e.frame(kDt);
    EXPECT_TRUE(run.e.controls().available("pause"));
}

TEST(GameManager, SecondRunManagerRemovesItselfOnly) {
    RunRig run;
    auto& obj = run.e.createObject("Extra");
    auto& second = obj.addComponent<game::GameManager>();
    // The frame below destroys the component and leaves the plain reference second dangling; the
    // Ref turns empty instead and can still be asked.
    eng::Ref<game::GameManager> ref = &second;
    run.e.frame(kDt);
    EXPECT_FALSE(ref);
    // Only the extra component goes. Its object may carry other parts and has to stay, and the
    // first manager remains the instance.
    EXPECT_NE(run.e.find("Extra"), nullptr);
    EXPECT_EQ(game::GameManager::instance.get(), run.stage.gm);
}

// While an advertisement is prepared, its plate covers the advertisement button and takes
// the touches there; the free continue beside it stays pressable.
TEST(GameManager, AdvertisementPlateSwallowsTouchesOnlyOverTheAdButton) {
    RunRig run;  // no ad service: the continue stays pending
    run.heartDeath();
    auto centreOf = [&](const char* name) {
        eng::GameObject* o = run.e.find(name);
        EXPECT_NE(o, nullptr) << name;
        // A missing object is reported by the check above and then gives an empty rectangle, so
        // the lambda does not go through a null pointer.
        eng::Rect r = o ? o->getComponent<eng::UiRect>()->rect() : eng::Rect{};
        return eng::Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};  // the 1920x1080 test screen: units are pixels
    };
    eng::Vec2 ad = centreOf("ContinueAd");
    eng::Vec2 free = centreOf("Continue");
    // The button must be reachable before the plate appears; otherwise finding nothing there later
    // would prove nothing about the plate.
    ASSERT_NE(eng::uiButtonAt(ad), nullptr);
    EXPECT_EQ(eng::uiButtonAt(ad)->control, "continue-ad");
    run.gm().ContinueGame();
    ASSERT_TRUE(shown(run.gm().tempImage));
    EXPECT_EQ(eng::uiButtonAt(ad), nullptr);
    ASSERT_NE(eng::uiButtonAt(free), nullptr);
    EXPECT_EQ(eng::uiButtonAt(free)->control, "continue");
    // Pressing the button found by position follows the way of a touch, from the point on the
    // screen to the continue.
    eng::uiButtonAt(free)->press();
    EXPECT_TRUE(run.gm().continueCheck);
    EXPECT_FALSE(shown(run.gm().tempImage));
}
