// Audio player state without a device: transport flags, mute and pitch, the frame clock
// that ends a clip, and the contract with a backend that owns a device.
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

const AudioClip* silentClip(float seconds) {
    AudioClip c;
    c.name = "silence";
    c.sampleRate = 1000;
    c.samples.assign(static_cast<size_t>(seconds * 1000.0f), 0);
    return AudioLibrary::add(std::move(c));
}

// Advances the engine by `seconds` in frames of 1/60 s.
void run(Engine& e, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) e.frame(1.0f / 60.0f);
}

struct AudioSourceFixture : ::testing::Test {
    Engine engine;
    AudioSource* src = nullptr;
    void SetUp() override {
        AudioSource::setBackend(nullptr);
        src = &engine.createObject("player").addComponent<AudioSource>();
        src->clip = silentClip(0.5f);
    }
    void TearDown() override { AudioSource::setBackend(nullptr); }
};

}  // namespace

TEST_F(AudioSourceFixture, TransportFlagsFollowEveryRequest) {
    struct Step {
        const char* what;
        std::function<void(AudioSource&)> act;
        bool playing, paused;
    };
    const Step steps[] = {
        {"play", [](AudioSource& s) { s.play(); }, true, false},
        {"pause", [](AudioSource& s) { s.pause(); }, false, true},
        {"pause twice", [](AudioSource& s) { s.pause(); }, false, true},
        {"unpause", [](AudioSource& s) { s.unpause(); }, true, false},
        {"unpause while playing", [](AudioSource& s) { s.unpause(); }, true, false},
        {"pause then stop", [](AudioSource& s) { s.pause(); s.stop(); }, false, false},
        {"pause while stopped", [](AudioSource& s) { s.pause(); }, false, false},
        {"unpause while stopped", [](AudioSource& s) { s.unpause(); }, false, false},
        {"play while paused restarts", [](AudioSource& s) { s.play(); s.pause(); s.play(); }, true, false},
    };
    for (const Step& st : steps) {
        st.act(*src);
        EXPECT_EQ(src->isPlaying(), st.playing) << st.what;
        EXPECT_EQ(src->isPaused(), st.paused) << st.what;
    }

    src->clip = nullptr;
    src->play();
    EXPECT_FALSE(src->isPlaying()) << "nothing to play";
}

TEST_F(AudioSourceFixture, PausedPlayerHoldsItsPlace) {
    src->play();
    run(engine, 0.2f);
    src->pause();
    const float held = src->position();
    run(engine, 1.0f);  // far past the clip's end: a paused clip must not end
    EXPECT_FLOAT_EQ(src->position(), held);
    EXPECT_TRUE(src->isPaused());
    src->unpause();
    run(engine, 0.2f);
    EXPECT_NEAR(src->position(), held + 0.2f, 0.02f);
    src->play();
    EXPECT_FLOAT_EQ(src->position(), 0.0f) << "play starts from the beginning";
}

TEST_F(AudioSourceFixture, MuteAndPitchSurviveStopAndPlay) {
    src->setMute(true);
    src->setPitch(src->pitch() + 0.05f);
    src->setPitch(src->pitch() + 0.05f);
    src->play();
    src->stop();
    src->play();
    EXPECT_TRUE(src->mute());
    EXPECT_NEAR(src->pitch(), 1.1f, 1e-6f);
    EXPECT_TRUE(src->isPlaying()) << "a muted player still plays (silently)";
}

// Clip of 0.5 s on the frame clock: when does it end, and where does a loop stand?
TEST_F(AudioSourceFixture, FrameClockEndsOneShotsAndWrapsLoops) {
    struct Case {
        bool loop;
        float pitch;
        float timeScale;
        float seconds;
        bool playing;
        float position;  // < 0: not checked
    };
    const Case cases[] = {
        {false, 1.0f, 1.0f, 0.45f, true, 0.45f},
        {false, 1.0f, 1.0f, 0.55f, false, 0.0f},
        {false, 2.0f, 1.0f, 0.30f, false, 0.0f},  // twice as fast, done in 0.25 s
        {false, 1.0f, 0.0f, 0.55f, false, 0.0f},  // a paused game does not freeze sound
        {true, 1.0f, 1.0f, 2.10f, true, 0.10f},
        {true, 2.0f, 1.0f, 0.60f, true, 0.20f},
    };
    for (const Case& c : cases) {
        src->loop = c.loop;
        src->setPitch(c.pitch);
        engine.setTimeScale(c.timeScale);
        src->play();
        run(engine, c.seconds);
        EXPECT_EQ(src->isPlaying(), c.playing) << "loop " << c.loop << " pitch " << c.pitch << " after " << c.seconds;
        if (c.position >= 0.0f) {
            EXPECT_NEAR(src->position(), c.position, 0.03f) << "loop " << c.loop << " pitch " << c.pitch;
        }
    }
}

namespace {
// A device stand-in: records what reaches it and says whether it still plays.
struct FakeDevice : AudioBackend {
    int syncs = 0;
    int restarts = 0;
    bool playing = true;
    bool hasDevice() const override { return true; }
    void sync(AudioSource& s) override {
        ++syncs;
        if (s.restart) ++restarts;
        s.restart = false;
    }
    void release(AudioSource&) override {}
    bool devicePlaying(const AudioSource&) const override { return playing; }
};
}  // namespace

TEST_F(AudioSourceFixture, WithADeviceTheDeviceDecidesWhenAClipEnds) {
    auto owned = std::make_unique<FakeDevice>();
    FakeDevice* dev = owned.get();
    AudioSource::setBackend(std::move(owned));

    src->play();
    EXPECT_EQ(dev->restarts, 1);
    run(engine, 2.0f);  // four times the clip's length by the frame clock
    EXPECT_TRUE(src->isPlaying()) << "the device still plays it (latency, a slow mixer)";
    EXPECT_LE(src->position(), src->clip->duration());

    dev->playing = false;
    run(engine, 1.0f / 60.0f);
    EXPECT_FALSE(src->isPlaying());

    // A loop is the device's business too: it never ends on its own.
    src->loop = true;
    src->play();
    run(engine, 2.0f);
    EXPECT_TRUE(src->isPlaying());

    // Plain-field changes reach the device with the per-frame sync.
    const int before = dev->syncs;
    src->volume = 0.5f;
    run(engine, 1.0f / 60.0f);
    EXPECT_GT(dev->syncs, before);
}
