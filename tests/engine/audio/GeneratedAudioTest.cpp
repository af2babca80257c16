// The music and effects written at build time: every file the game loads is there, in the
// expected format and level, and the loops are seamless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

using namespace eng;

namespace {

// Puts a table of clips through one test. Each row gives a file, its allowed length and whether it
// loops; the test loads the clip and measures its samples for peak, mean and edges. The loop flag
// chooses both the peak floor and the check on the clip's end.
struct Expect {
    const char* file;
    bool loops;
    double minSeconds, maxSeconds;
};

const Expect kFiles[] = {
    {"music_menu.wav", true, 12, 24},   {"music_stage1.wav", true, 12, 24}, {"music_stage2.wav", true, 12, 24},
    {"music_stage3.wav", true, 12, 24}, {"music_stage4.wav", true, 12, 24}, {"music_stage5.wav", true, 12, 24},
    {"music_stage6.wav", true, 12, 24}, {"music_random.wav", true, 12, 24}, {"sfx_jump.wav", false, 0.05, 1.5},
    {"sfx_pickup.wav", false, 0.05, 1.5}, {"sfx_dash.wav", false, 0.05, 1.5}, {"sfx_death.wav", false, 0.2, 2.0},
    {"sfx_switch.wav", false, 0.05, 1.0}, {"obj_smash.wav", false, 0.05, 1.5}, {"obj_quake.wav", true, 1.0, 6.0},
    {"obj_hit.wav", false, 0.05, 1.5},
};

// Full scale, 32767, is 0 dB and half of it about -6 dB. The floor of 1 keeps a silent clip from
// taking the logarithm of zero.
double dbfs(int v) { return 20.0 * std::log10(std::max(1, v) / 32767.0); }

}  // namespace

TEST(GeneratedAudio, EveryClipHasFormatLengthLevelAndCleanEdges) {
    const std::string dir = std::string(POLYRUN_BUILD_ASSET_DIR) + "/audio/";
    for (const Expect& e : kFiles) {
        SCOPED_TRACE(e.file);
        std::string err;
        const AudioClip* c = AudioLibrary::load(dir + e.file, &err);
        // A clip that fails to load ends the whole test, so later rows go unchecked.
        ASSERT_NE(c, nullptr) << err;
        EXPECT_EQ(c->channels, 1);
        EXPECT_TRUE(c->sampleRate == 22050 || c->sampleRate == 44100) << c->sampleRate;
        EXPECT_GE(c->duration(), e.minSeconds);
        EXPECT_LE(c->duration(), e.maxSeconds);

        const auto& s = c->samples;
        int top = 0;
        double sum = 0.0;
        for (int16_t v : s) {
            top = std::max(top, std::abs(static_cast<int>(v)));
            sum += v;
        }
        const double peakDb = dbfs(top);
        // As sample values, loops must peak between about 19500 and 26000, one-shots between about
        // 16400 and 26000.
        EXPECT_GE(peakDb, e.loops ? -4.5 : -6.0) << "too quiet";
        EXPECT_LE(peakDb, -2.0) << "too hot";
        EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.002 * 32767) << "DC offset";

        // Every clip starts at silence (no click when it starts)...
        EXPECT_LE(std::abs(s.front()), 300) << "first sample";
        if (e.loops) {
            // ...and a loop's seam is no bigger than an ordinary step between neighbours.
            std::vector<int> steps(s.size() - 1);
            for (size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::abs(static_cast<int>(s[i]) - static_cast<int>(s[i - 1]));
            // Finds the median step without sorting everything; a few sharp attacks barely move
            // it, as they would a mean.
            std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() / 2), steps.end());
            const int median = steps[steps.size() / 2];
            const int seam = std::abs(static_cast<int>(s.back()) - static_cast<int>(s.front()));
            // With a median step of 40 the seam may reach 100, with 250 it may reach 250; with 900
            // the fixed limit of 600 below decides.
            EXPECT_LE(seam, std::max(median, 100)) << "jump at the loop point";
            EXPECT_LE(seam, 600) << "jump at the loop point";
        } else {
            EXPECT_LE(std::abs(s.back()), 300) << "a one-shot fades out to silence";
        }
    }
}
