// A tune streamed from its file sounds exactly like the same tune decoded whole: across
// the loop's seam, through pitch steps, a pause, a cut and a frame hitch longer than what
// the stream keeps queued; a stream that does not loop ends when the device has played it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "support/TempDataDir.h"

using namespace eng;

namespace {

constexpr int kOutRate = 44100;
constexpr int kFrameMix = kOutRate / 60;

// A 16-bit PCM WAV file, written by hand so the test needs nothing but the game's reader.
void writeWav(const std::string& path, int rate, int channels, const std::vector<int16_t>& samples) {
    auto put32 = [](std::FILE* f, uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto put16 = [](std::FILE* f, uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, static_cast<uint16_t>(channels));
    put32(f, static_cast<uint32_t>(rate));
    put32(f, static_cast<uint32_t>(rate * channels * 2));
    put16(f, static_cast<uint16_t>(channels * 2));
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, data);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

// A rising tone in the left channel and a falling one in the right: no two places of the
// clip sound alike, so a repeated or skipped piece, a swapped channel or a seam that jumps
// shows in the mix. Not cyclic: the seam itself is a jump both ways must reproduce.
std::vector<int16_t> chirp(int rate, double seconds) {
    const size_t n = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> s(2 * n);
    double pl = 0, pr = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        pl += 2.0 * M_PI * (200.0 + 900.0 * t) / rate;
        pr += 2.0 * M_PI * (1300.0 - 700.0 * t) / rate;
        s[2 * i] = static_cast<int16_t>(std::lround(12000.0 * std::sin(pl)));
        s[2 * i + 1] = static_cast<int16_t>(std::lround(9000.0 * std::sin(pr)));
    }
    return s;
}

struct StreamFixture : ::testing::Test {
    test_support::TempDataDir dir{"polyrun-stream"};
    std::string wav;
    AudioBackend* backend = nullptr;

    void SetUp() override {
        wav = dir.path + "/tune.wav";
        writeWav(wav, 22050, 2, chirp(22050, 0.9));
        std::string why;
        auto b = createOpenALLoopbackBackend(kOutRate, &why);
        ASSERT_TRUE(b) << why;
        backend = b.get();
        AudioSource::setBackend(std::move(b));
    }
    void TearDown() override {
        AudioSource::setBackend(nullptr);
        AudioLibrary::clear();
    }

    // Plays `clip` on a fresh player through `script` (called before each game frame with
    // the frame's index and the player; returns how many frames of sound to mix after it)
    // and gives the whole stereo mix.
    std::vector<int16_t> listen(const AudioClip* clip, int frames,
                                const std::function<int(int, AudioSource&)>& script) {
        std::vector<int16_t> out;
        // The mixer carries a little of the last sound over into its next output: let the
        // previous listening die away first.
        std::vector<int16_t> buf(2 * 4096);
        renderOpenALLoopback(*backend, buf.data(), 4096);
        Engine engine;
        AudioSource& src = engine.createObject("player").addComponent<AudioSource>();
        src.clip = clip;
        src.loop = true;
        src.play();
        for (int i = 0; i < frames; ++i) {
            const int mix = script(i, src);
            engine.frame(1.0f / 60.0f);
            buf.resize(static_cast<size_t>(mix) * 2);
            renderOpenALLoopback(*backend, buf.data(), mix);
            out.insert(out.end(), buf.begin(), buf.end());
        }
        return out;
    }
};

// The mixer dithers its 16-bit output, so the same sound may differ by a few steps.
constexpr int kDither = 3;

// The first sample where the two mixes differ by more than the dither (npos: nowhere).
size_t firstDifference(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (std::abs(a[i] - b[i]) > kDither) return i;
    return a.size() == b.size() ? std::string::npos : std::min(a.size(), b.size());
}

}  // namespace

TEST_F(StreamFixture, StreamedTuneSoundsLikeTheWholeOne) {
    struct Case {
        const char* what;
        std::function<int(int, AudioSource&)> script;
    };
    const Case cases[] = {
        {"plain loop, three times round", [](int, AudioSource&) { return kFrameMix; }},
        {"pitch steps (level-ups) and a return to 1",
         [](int i, AudioSource& s) {
             if (i % 25 == 24) s.setPitch(s.pitch() + 0.05f);
             if (i == 150) s.setPitch(1.0f);
             return kFrameMix;
         }},
        {"paused and resumed",
         [](int i, AudioSource& s) {
             if (i == 40) s.pause();
             if (i == 70) s.unpause();
             return kFrameMix;
         }},
        {"restarted from the beginning mid-way",
         [](int i, AudioSource& s) {
             if (i == 65) s.play();
             return kFrameMix;
         }},
        // A frame that takes a second (a scene being painted): the device runs on without
        // the game, past the half second a stream keeps queued.
        {"a frame hitch of a second",
         [](int i, AudioSource&) { return i == 30 ? kOutRate : kFrameMix; }},
    };
    for (const Case& c : cases) {
        AudioLibrary::clear();
        std::string error;
        const AudioClip* whole = AudioLibrary::load(wav, &error);
        ASSERT_TRUE(whole) << error;
        const std::vector<int16_t> expected = listen(whole, 180, c.script);
        AudioLibrary::clear();
        const AudioClip* streamed = AudioLibrary::stream(wav, &error);
        ASSERT_TRUE(streamed) << error;
        ASSERT_TRUE(streamed->samples.empty());
        EXPECT_FLOAT_EQ(streamed->duration(), 0.9f);
        const std::vector<int16_t> heard = listen(streamed, 180, c.script);
        if (std::strstr(c.what, "hitch")) {
            // The whole clip plays on through the hitch; the stream runs dry after its
            // queue and goes on where it stopped once the game is back: the same sound up
            // to the hitch, and sound again after it.
            const size_t hitchEnd = (31 * kFrameMix + kOutRate) * 2;
            EXPECT_GT(firstDifference(expected, heard), 31u * kFrameMix * 2) << c.what;
            int loud = 0;
            for (size_t i = hitchEnd + 4 * kFrameMix; i < heard.size(); ++i) loud = std::max(loud, std::abs(heard[i]));
            EXPECT_GT(loud, 8000) << c.what << ": sound again after the hitch";
            continue;
        }
        const size_t at = firstDifference(expected, heard);
        EXPECT_EQ(at, std::string::npos) << c.what << ": first differs at sample " << at;
    }
}

TEST_F(StreamFixture, StreamThatDoesNotLoopEndsWithTheDevice) {
    std::string error;
    const AudioClip* streamed = AudioLibrary::stream(wav, &error);
    ASSERT_TRUE(streamed) << error;
    int ended = -1;
    listen(streamed, 90, [&](int i, AudioSource& s) {
        if (i == 0) s.loop = false;
        if (ended < 0 && i > 0 && !s.isPlaying()) ended = i;
        return kFrameMix;
    });
    // 0.9 s at 60 frames a second, give or take the device's latency.
    EXPECT_NEAR(ended, 54, 3);
}

TEST_F(StreamFixture, MissingFileIsRefusedWithItsName) {
    std::string error;
    EXPECT_EQ(AudioLibrary::stream(dir.path + "/none.ogg", &error), nullptr);
    EXPECT_NE(error.find("none.ogg"), std::string::npos) << error;
}
