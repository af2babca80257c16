// The sound manager: music at every scene load, effects on their players, pitch, mutes.
#include <gtest/gtest.h>

#include "SpineFixture.h"
#include "content/Assets.h"
#include "content/DevOptions.h"
#include "engine/audio/Audio.h"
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

namespace {

// Records what the players ask of the device: a restart, and whether it should sound.
struct RecordingBackend : eng::AudioBackend {
    struct Sync {
        bool restart, playing, paused, hasSound;
    };
    std::vector<Sync>* log;
    explicit RecordingBackend(std::vector<Sync>* l) : log(l) {}
    bool hasDevice() const override { return false; }
    void sync(eng::AudioSource& s) override {
        log->push_back({s.restart, s.isPlaying(), s.isPaused(), s.clip && !s.clip->waiting && s.clip->frames() > 0});
        s.restart = false;
    }
    void release(eng::AudioSource&) override {}
    bool devicePlaying(const eng::AudioSource&) const override { return false; }
};

struct LateMusic : SoundRig {
    std::vector<RecordingBackend::Sync> syncs;
    const eng::AudioClip* stage1 = eng::AudioLibrary::waitFor("late/music_stage1.ogg");
    const eng::AudioClip* stage2 = eng::AudioLibrary::waitFor("late/music_stage2.ogg");
    LateMusic() {
        sm().bgsound[1] = stage1;
        sm().bgsound[2] = stage2;
        eng::AudioSource::setBackend(std::make_unique<RecordingBackend>(&syncs));
    }
    ~LateMusic() { eng::AudioSource::setBackend(nullptr); }
    bool arrive(const char* name, const char* file = "audio/music_stage1.ogg") {
        return eng::AudioLibrary::arrive(name, content::findAsset(file));
    }
};

}  // namespace

TEST(SoundManger, AStageWhoseTuneHasNotArrivedPlaysSilentlyUntilItLands) {
    LateMusic rig;
    game::SoundManger& sm = rig.sm();
    rig.load(1);
    EXPECT_EQ(sm.bgm->clip, rig.stage1);
    EXPECT_TRUE(sm.bgm->isPlaying()) << "the scene plays on, without a sound";
    EXPECT_EQ(sm.bgm->clip->duration(), 0.0f);
    for (int i = 0; i < 30; ++i) rig.e.frame(kDt);

    ASSERT_TRUE(rig.arrive("late/music_stage1.ogg"));
    rig.syncs.clear();
    rig.e.frame(kDt);
    EXPECT_EQ(sm.bgm->clip, rig.stage1) << "the same clip, now with its samples";
    EXPECT_GT(sm.bgm->clip->duration(), 1.0f);
    ASSERT_FALSE(rig.syncs.empty());
    EXPECT_TRUE(rig.syncs.front().restart && rig.syncs.front().playing && rig.syncs.front().hasSound)
        << "the tune starts from the beginning";
    EXPECT_TRUE(sm.bgm->loop);
    EXPECT_NEAR(sm.bgm->position(), kDt, 1e-4f);
}

// The player's state when the tune lands is the state it plays in: pitch rises kept,
// muted stays muted, and music the game paused stays paused until the game resumes it.
TEST(SoundManger, ATuneThatArrivesLateStartsInThePlayersState) {
    LateMusic rig;
    game::SoundManger& sm = rig.sm();
    rig.load(1);
    sm.BgmPitchUp();
    sm.BgmPitchUp();
    sm.BgmOnOff();
    sm.GameOverSound(true);
    rig.e.frame(kDt);

    ASSERT_TRUE(rig.arrive("late/music_stage1.ogg"));
    rig.syncs.clear();
    for (int i = 0; i < 10; ++i) rig.e.frame(kDt);
    ASSERT_FALSE(rig.syncs.empty());
    EXPECT_TRUE(rig.syncs.front().restart && rig.syncs.front().paused && !rig.syncs.front().playing)
        << "restarted, but not sounding: the game paused it";
    EXPECT_TRUE(sm.bgm->isPaused());
    EXPECT_FLOAT_EQ(sm.bgm->pitch(), 1.1f);
    EXPECT_TRUE(sm.bgm->mute());
    EXPECT_TRUE(sm.bgmMute);
    EXPECT_TRUE(sm.bgm->loop);
    EXPECT_EQ(sm.bgm->position(), 0.0f) << "a paused tune waits at its beginning";

    sm.GameOverSound(false);
    rig.e.frame(kDt);
    EXPECT_TRUE(sm.bgm->isPlaying());
    EXPECT_GT(sm.bgm->position(), 0.0f);
}

TEST(SoundManger, ATuneForAnotherSceneChangesNothingWhenItArrives) {
    LateMusic rig;
    game::SoundManger& sm = rig.sm();
    rig.load(1);
    ASSERT_TRUE(rig.arrive("late/music_stage2.ogg", "audio/music_stage2.ogg"));
    rig.syncs.clear();
    rig.e.frame(kDt);
    EXPECT_TRUE(rig.syncs.empty()) << "stage 1's player was not restarted";
    EXPECT_EQ(sm.bgm->clip->duration(), 0.0f);
    // The next visit to stage 2 plays the tune that came.
    rig.load(2);
    EXPECT_EQ(sm.bgm->clip, rig.stage2);
    EXPECT_GT(sm.bgm->clip->duration(), 1.0f);
}

// The effects come after the first menu frame too. One that lands is loaded whole with its
// ends ramped as a packed one is; a one-shot asked for while it was on its way is not heard
// late, while the earthquake's rumble, a loop, starts where it plays.
TEST(SoundManger, AnEffectThatArrivesLateSoundsFromThenOnAndAMissedOneShotStaysMissed) {
    LateMusic rig;
    game::SoundManger& sm = rig.sm();
    const eng::AudioClip* jump = eng::AudioLibrary::waitToLoad("late/sfx_jump.ogg", eng::kOneShotEdgeFrames);
    const eng::AudioClip* quake = eng::AudioLibrary::waitToLoad("late/obj_quake.ogg", 0);
    sm.playereffect[0] = jump;
    sm.objecteffect[static_cast<size_t>(game::ObjectSfx::Quake)] = quake;
    sm.PlayEffect(0);
    sm.PlayObjectEffect(game::ObjectSfx::Quake, true);
    for (int i = 0; i < 5; ++i) rig.e.frame(kDt);
    EXPECT_EQ(jump->duration(), 0.0f);

    ASSERT_TRUE(rig.arrive("late/sfx_jump.ogg", "audio/sfx_jump.ogg"));
    ASSERT_TRUE(rig.arrive("late/obj_quake.ogg", "audio/obj_quake.ogg"));
    rig.e.frame(kDt);
    EXPECT_FALSE(sm.effect->isPlaying()) << "the jump it marked is past";
    EXPECT_TRUE(sm.effect2->isPlaying());
    EXPECT_TRUE(sm.effect2->loop);
    EXPECT_NEAR(sm.effect2->position(), kDt, 1e-4f) << "the rumble starts from its beginning";

    // The same samples as the effect loaded from the start, its ramped ends included.
    const eng::AudioClip* packed = eng::AudioLibrary::load(content::findAsset("audio/sfx_jump.ogg"), nullptr,
                                                           eng::kOneShotEdgeFrames);
    ASSERT_NE(packed, nullptr);
    EXPECT_FALSE(jump->streamed());
    EXPECT_EQ(jump->samples, packed->samples);
    EXPECT_EQ(jump->samples.front(), 0);
    const eng::AudioClip* loop = eng::AudioLibrary::load(content::findAsset("audio/obj_quake.ogg"));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(quake->samples, loop->samples) << "a loop's seam is not ramped";

    sm.PlayEffect(0);
    EXPECT_TRUE(sm.effect->isPlaying());
    EXPECT_GT(sm.effect->clip->duration(), 0.05f);
}

TEST(SoundManger, AnArrivalThatCannotBeReadLeavesTheClipWaiting) {
    LateMusic rig;
    EXPECT_FALSE(eng::AudioLibrary::arrive("late/nothing-waits-here.wav", content::findAsset("audio/music_stage1.ogg")));
    EXPECT_FALSE(eng::AudioLibrary::arrive("late/music_stage1.ogg", rig.dir.path + "/missing.wav"));
    EXPECT_TRUE(rig.stage1->waiting);
    EXPECT_EQ(rig.stage1->duration(), 0.0f);
    EXPECT_FALSE(content::soundArrived("audio/no_such_tune.ogg"));
}

// A window reads its sounds once its first picture is shown: until then every clip of the
// sound manager waits (the menu's tune plays in silence), then the same clips hold what
// reading them at once would have given, and the tune starts from its beginning.
TEST(SoundManger, AWindowsSoundsComeAfterItsFirstPictureInTheSameClips) {
    content::devOptions().soundsAfterFirstPicture = true;
    std::vector<RecordingBackend::Sync> syncs;
    eng::AudioSource::setBackend(std::make_unique<RecordingBackend>(&syncs));
    {
        SoundRig rig;
        game::SoundManger& sm = rig.sm();
        const eng::AudioClip* tune = sm.bgm->clip;
        ASSERT_EQ(tune, sm.bgsound[0]);
        EXPECT_TRUE(sm.bgm->isPlaying());
        std::vector<const eng::AudioClip*> all(sm.bgsound.begin(), sm.bgsound.end());
        all.insert(all.end(), sm.playereffect.begin(), sm.playereffect.end());
        all.insert(all.end(), sm.objecteffect.begin(), sm.objecteffect.end());
        for (const eng::AudioClip* c : all) EXPECT_TRUE(c->waiting) << c->name;

        content::readWaitingSounds();
        syncs.clear();
        rig.e.frame(kDt);
        for (const eng::AudioClip* c : all) EXPECT_FALSE(c->waiting) << c->name;
        EXPECT_EQ(sm.bgm->clip, tune);
        EXPECT_TRUE(tune->streamed());
        EXPECT_GT(tune->duration(), 1.0f);
        ASSERT_FALSE(syncs.empty());
        EXPECT_TRUE(syncs.front().restart && syncs.front().playing && syncs.front().hasSound);
        // A one-shot with its ends ramped, the quake's loop without: as loading them gives.
        struct Case {
            const eng::AudioClip* clip;
            const char* file;
            int edgeFrames;
        } cases[] = {
            {sm.playereffect[0], content::kPlayerEffectClips[0], eng::kOneShotEdgeFrames},
            {sm.objecteffect[static_cast<size_t>(game::ObjectSfx::Quake)],
             content::kObjectEffectClips[static_cast<size_t>(game::ObjectSfx::Quake)], 0},
        };
        for (const Case& c : cases) {
            const eng::AudioClip* loaded = eng::AudioLibrary::load(content::findAsset(c.file), nullptr, c.edgeFrames);
            ASSERT_TRUE(loaded) << c.file;
            EXPECT_FALSE(c.clip->streamed()) << c.file;
            EXPECT_EQ(c.clip->sampleRate, loaded->sampleRate) << c.file;
            EXPECT_TRUE(c.clip->samples == loaded->samples) << c.file;
        }
    }
    eng::AudioSource::setBackend(nullptr);
    content::devOptions().soundsAfterFirstPicture = false;
}
