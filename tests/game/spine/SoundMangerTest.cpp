// The sound manager: music at every scene load, effects on their players, pitch, mutes.
#include <gtest/gtest.h>

#include "SpineFixture.h"
#include "engine/core/Log.h"

using namespace spine_test;

namespace {

struct SoundRig {
    eng::Engine e;
    TempDataDir dir;
    SoundRig() {
        for (int i = 0; i < 8; ++i)
            e.registerScene(i, "S" + std::to_string(i), [](eng::Engine& en) { content::createSoundManager(en); });
        load(0);
    }
    void load(int index) {
        e.loadScene(index);
        e.applyPendingLoad();
        e.frame(kDt);
    }
    game::SoundManger& sm() { return *game::SoundManger::instance.get(); }
};

}  // namespace

TEST(SoundManger, ListsHoldEveryIndexEvenWithoutTheirFiles) {
    SoundRig rig;
    game::SoundManger& sm = rig.sm();
    ASSERT_EQ(sm.bgsound.size(), 8u);
    ASSERT_EQ(sm.playereffect.size(), 5u);
    ASSERT_EQ(sm.objecteffect.size(), 3u);
    for (auto* c : sm.bgsound) EXPECT_NE(c, nullptr);
    for (auto* c : sm.playereffect) EXPECT_NE(c, nullptr);
    for (auto* c : sm.objecteffect) EXPECT_NE(c, nullptr);
    // A caller's bad index is refused with a warning, never read past a list's end.
    eng::ScopedLogCapture log;
    sm.PlayEffect(5);
    sm.PlayObjectEffect(-1, false);
    sm.PlayBgm(8, true);
    EXPECT_EQ(log.sink.count(eng::LogLevel::Warning), 3u);
    EXPECT_EQ(sm.bgm->clip, sm.bgsound[0]);
}

TEST(SoundManger, EverySceneLoadRestartsItsMusicUnpausedAtPitchOne) {
    SoundRig rig;
    game::SoundManger& sm = rig.sm();
    EXPECT_EQ(sm.bgm->clip, sm.bgsound[0]);
    EXPECT_TRUE(sm.bgm->isPlaying());
    EXPECT_TRUE(sm.bgm->loop);
    for (int scene : {3, 7, 3}) {
        sm.BgmPitchUp();
        sm.BgmPitchUp();
        EXPECT_FLOAT_EQ(sm.bgm->pitch(), 1.1f);
        sm.GameOverSound(true);
        EXPECT_TRUE(sm.bgm->isPaused());
        rig.load(scene);
        EXPECT_EQ(game::SoundManger::instance.get(), &sm);  // the scene's own copy went away
        EXPECT_EQ(rig.e.findComponents<game::SoundManger>().size(), 1u);
        EXPECT_EQ(sm.bgm->clip, sm.bgsound[static_cast<size_t>(scene)]) << scene;
        EXPECT_TRUE(sm.bgm->isPlaying());
        EXPECT_FALSE(sm.bgm->isPaused());
        EXPECT_FLOAT_EQ(sm.bgm->pitch(), 1.0f);
    }
}

TEST(SoundManger, MuteSwitchesFlipAndLastAcrossLoads) {
    SoundRig rig;
    game::SoundManger& sm = rig.sm();
    sm.BgmOnOff();
    EXPECT_TRUE(sm.bgmMute);
    EXPECT_TRUE(sm.bgm->mute());
    rig.load(2);
    EXPECT_TRUE(sm.bgmMute);
    EXPECT_TRUE(sm.bgm->mute());
    EXPECT_TRUE(sm.bgm->isPlaying());  // muted players keep playing silently
    sm.BgmOnOff();
    EXPECT_FALSE(sm.bgmMute);
    EXPECT_FALSE(sm.bgm->mute());

    sm.EffectOnOff();
    EXPECT_TRUE(sm.effectMute);
    EXPECT_TRUE(sm.effect->mute());
    EXPECT_TRUE(sm.effect2->mute());
    sm.EffectOnOff();
    EXPECT_FALSE(sm.effectMute);
    // Each player flips from its own state; the flag follows the object-effect player.
    sm.effect->setMute(true);
    sm.EffectOnOff();
    EXPECT_FALSE(sm.effect->mute());
    EXPECT_TRUE(sm.effect2->mute());
    EXPECT_TRUE(sm.effectMute);
}

TEST(SoundManger, EffectsCutTheirOwnPlayerOnlyAndTheRumbleLoops) {
    SoundRig rig;
    game::SoundManger& sm = rig.sm();
    sm.PlayEffect(0);
    sm.PlayEffect(2);  // same frame: only the second is on the player
    EXPECT_EQ(sm.effect->clip, sm.playereffect[2]);
    EXPECT_TRUE(sm.effect->isPlaying());
    EXPECT_FALSE(sm.effect->loop);

    sm.PlayObjectEffect(1, true);  // earthquake rumble
    EXPECT_TRUE(sm.effect2->loop);
    EXPECT_TRUE(sm.effect->isPlaying());  // overlaps the player effect
    sm.PlayObjectEffect(0, false);  // a smash replaces it and does not loop
    EXPECT_EQ(sm.effect2->clip, sm.objecteffect[0]);
    EXPECT_FALSE(sm.effect2->loop);

    sm.PlayObjectEffect(1, true);
    sm.StopEffect();
    EXPECT_FALSE(sm.effect2->isPlaying());
    EXPECT_TRUE(sm.effect->isPlaying());
    sm.PlayObjectEffect(1, true);
    sm.StopSound();
    EXPECT_FALSE(sm.effect->isPlaying());
    EXPECT_FALSE(sm.effect2->isPlaying());
}
