// The OpenAL backend heard through OpenAL Soft's loopback device: pitch steps change the
// speed, the transport and mute reach the mixer, and players follow the device.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

constexpr int kOutRate = 44100;

const AudioClip* sineClip(double hz, double seconds, int rate = 22050) {
    AudioClip c;
    c.name = "sine";
    c.sampleRate = rate;
    const size_t n = static_cast<size_t>(seconds * rate);
    c.samples.resize(n);
    for (size_t i = 0; i < n; ++i) c.samples[i] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate)));
    return AudioLibrary::add(std::move(c));
}

int crossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

int peak(const std::vector<int16_t>& s, size_t from = 0) {
    int p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

struct LoopbackFixture : ::testing::Test {
    Engine engine;
    AudioBackend* backend = nullptr;

    void SetUp() override {
        std::string why;
        auto b = createOpenALLoopbackBackend(kOutRate, &why);
        ASSERT_TRUE(b) << why;
        EXPECT_TRUE(b->hasDevice());
        backend = b.get();
        AudioSource::setBackend(std::move(b));
    }
    void TearDown() override {
        AudioSource::setBackend(nullptr);
        AudioLibrary::clear();
    }

    // Left channel of `frames` mixed frames (sources sit in the middle, both sides equal).
    std::vector<int16_t> render(int frames) {
        std::vector<int16_t> stereo(static_cast<size_t>(frames) * 2);
        EXPECT_TRUE(renderOpenALLoopback(*backend, stereo.data(), frames));
        std::vector<int16_t> left(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) left[static_cast<size_t>(i)] = stereo[static_cast<size_t>(i) * 2];
        return left;
    }

    AudioSource& player() { return engine.createObject("player").addComponent<AudioSource>(); }
};

}  // namespace

// One 0.05 pitch step (a level-up) must be audible: the clip plays that much faster and
// that much higher.
TEST_F(LoopbackFixture, PitchStepsPlayTheClipFasterAndHigher) {
    const AudioClip* clip = sineClip(441.0, 1.0);
    AudioSource& src = player();
    src.clip = clip;
    const float pitches[] = {1.0f, 1.05f, 1.1f};
    double endFrames[3] = {}, rate[3] = {};
    for (int k = 0; k < 3; ++k) {
        src.stop();
        src.setPitch(pitches[k]);
        src.play();
        std::vector<int16_t> out;
        constexpr int kChunk = 32;
        while (backend->devicePlaying(src) && out.size() < static_cast<size_t>(3 * kOutRate)) {
            std::vector<int16_t> part = render(kChunk);
            out.insert(out.end(), part.begin(), part.end());
        }
        endFrames[k] = static_cast<double>(out.size());
        // Crossings over half a second well inside the clip.
        rate[k] = crossings(out, kOutRate / 10, kOutRate / 10 + kOutRate / 2) / 0.5;
    }
    EXPECT_NEAR(endFrames[0], kOutRate, kOutRate * 0.01) << "pitch 1 plays the clip in its own time";
    EXPECT_NEAR(rate[0], 882.0, 4.0);
    for (int k = 1; k < 3; ++k) {
        EXPECT_NEAR(endFrames[0] / endFrames[k], pitches[k], 0.01) << "pitch " << pitches[k];
        EXPECT_NEAR(rate[k] / rate[0], pitches[k], 0.01) << "pitch " << pitches[k];
    }
}

TEST_F(LoopbackFixture, TransportMuteAndVolumeReachTheMixer) {
    AudioSource& src = player();
    src.clip = sineClip(441.0, 0.5);
    src.loop = true;
    src.play();
    const int loud = peak(render(kOutRate / 10));
    ASSERT_GT(loud, 4000) << "a playing sine is heard";

    struct Step {
        const char* what;
        void (*act)(AudioSource&);
        double lo, hi;  // expected peak as a fraction of `loud`, once the gain has settled
    };
    const Step steps[] = {
        {"mute", [](AudioSource& s) { s.setMute(true); }, 0.0, 0.01},
        {"unmute", [](AudioSource& s) { s.setMute(false); }, 0.95, 1.05},
        {"pause", [](AudioSource& s) { s.pause(); }, 0.0, 0.01},
        {"unpause", [](AudioSource& s) { s.unpause(); }, 0.95, 1.05},
        {"half volume", [](AudioSource& s) { s.volume = 0.5f; }, 0.45, 0.55},
        {"muted at half volume", [](AudioSource& s) { s.setMute(true); }, 0.0, 0.01},
        {"back to full", [](AudioSource& s) { s.volume = 1.0f; s.setMute(false); }, 0.95, 1.05},
        {"stop", [](AudioSource& s) { s.stop(); }, 0.0, 0.01},
    };
    for (const Step& st : steps) {
        st.act(src);
        engine.frame(1.0f / 60.0f);  // plain fields (volume) go with the frame's sync
        // The mixer glides to a new gain over one block of 2048 frames (no zipper noise);
        // measure after it.
        const std::vector<int16_t> out = render(kOutRate / 5);
        const double p = peak(out, 4096) / static_cast<double>(loud);
        EXPECT_GE(p, st.lo) << st.what;
        EXPECT_LE(p, st.hi) << st.what;
    }
    EXPECT_FALSE(backend->devicePlaying(src));
    EXPECT_FALSE(src.isPlaying());
}

TEST_F(LoopbackFixture, PlayerEndsWhenTheDeviceHasPlayedTheClip) {
    AudioSource& src = player();
    src.clip = sineClip(441.0, 0.25);
    src.play();
    // Frames without mixing: the device has not played a sample, so nothing has ended.
    for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_TRUE(src.isPlaying());
    // Now mix one frame's worth per frame: it ends once the quarter second is out.
    int frames = 0;
    while (src.isPlaying() && frames < 120) {
        render(kOutRate / 60);
        engine.frame(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_NEAR(frames, 15, 2);

    src.loop = true;
    src.play();
    for (int i = 0; i < 60; ++i) {
        render(kOutRate / 60);
        engine.frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(src.isPlaying()) << "a loop goes on past its length";
    EXPECT_TRUE(backend->devicePlaying(src));
}

// The effect players get a new clip for every request: the new one must replace the old
// from its start, not carry on the old buffer.
TEST_F(LoopbackFixture, NewClipOnTheSamePlayerReplacesTheOld) {
    const AudioClip* low = sineClip(441.0, 1.0);
    const AudioClip* high = sineClip(882.0, 1.0);
    AudioSource& src = player();
    src.clip = low;
    src.play();
    const std::vector<int16_t> a = render(kOutRate / 4);
    src.stop();
    src.clip = high;
    src.play();
    const std::vector<int16_t> b = render(kOutRate / 4);
    const double ra = crossings(a, 1000, a.size()), rb = crossings(b, 1000, b.size());
    EXPECT_NEAR(rb / ra, 2.0, 0.03);

    // Restarting the same clip plays it whole again.
    src.play();
    int frames = 0;
    while (backend->devicePlaying(src) && frames < 2 * kOutRate) {
        render(64);
        frames += 64;
    }
    EXPECT_NEAR(frames, kOutRate, kOutRate * 0.01);
}

TEST_F(LoopbackFixture, FreedClipsAndPlayersLeaveTheDeviceClean) {
    AudioSource& src = player();
    src.clip = sineClip(441.0, 1.0);
    src.loop = true;
    src.play();
    render(1024);
    // The library frees its clips (tests, reloads): the device lets go of the buffer.
    AudioLibrary::clear();
    src.clip = nullptr;
    EXPECT_FALSE(backend->devicePlaying(src));
    EXPECT_LE(peak(render(8192), 4096), 4) << "silence";

    // A destroyed player gives its voice back; a new player gets a working one.
    engine.destroy(&src.gameObject());
    engine.flush();
    AudioSource& again = player();
    again.clip = sineClip(441.0, 1.0);
    again.play();
    EXPECT_GT(peak(render(8192), 4096), 4000);
}
