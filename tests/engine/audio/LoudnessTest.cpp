// The loudness meter against the published reference figures: the K-weighting filters at
// 48 kHz, tones of known level, the gates, the loudness range and the true peak.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/Loudness.h"

using namespace eng::loudness;

namespace {

// Stereo segments of a sine at `dbfs` (peak) for `seconds` each, both sides the same.
std::vector<float> tones(const std::vector<std::pair<double, double>>& segments, double rate, double hz = 1000.0) {
    std::vector<float> x;
    double phase = 0.0;
    for (const auto& [dbfs, seconds] : segments) {
        const double a = std::pow(10.0, dbfs / 20.0);
        const size_t n = static_cast<size_t>(std::lround(seconds * rate));
        for (size_t i = 0; i < n; ++i) {
            x.push_back(static_cast<float>(a * std::sin(phase)));
            phase += 2.0 * M_PI * hz / rate;
        }
    }
    return x;
}

Report stereo(const std::vector<float>& x, double rate) { return measure({x.data(), x.data()}, x.size(), rate); }

}  // namespace

TEST(Loudness, KWeightingMatchesTheTabulatedCoefficientsAt48k) {
    const Biquad shelf = kShelf(48000.0), low = kHighPass(48000.0);
    EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-9);
    EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-9);
    EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-9);
    EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-9);
    EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-9);
    EXPECT_NEAR(low.b0, 1.0, 1e-12);
    EXPECT_NEAR(low.b1, -2.0, 1e-12);
    EXPECT_NEAR(low.b2, 1.0, 1e-12);
    EXPECT_NEAR(low.a1, -1.99004745483398, 1e-9);
    EXPECT_NEAR(low.a2, 0.99007225036621, 1e-9);
}

// Tones and tone sequences with known answers, at both rates the game meets.
TEST(Loudness, IntegratedLoudnessOfReferenceSignals) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> segments;
        double lufs;
    };
    const Case cases[] = {
        {"1 kHz at -23 dBFS, both sides", {{-23.0, 20.0}}, -23.0},
        {"1 kHz at -33 dBFS, both sides", {{-33.0, 20.0}}, -33.0},
        // The relative gate drops the quiet ends: 10 s at -36, 60 s at -23, 10 s at -36.
        {"relative gate", {{-36.0, 10.0}, {-23.0, 60.0}, {-36.0, 10.0}}, -23.0},
        // The absolute gate drops what lies below -70 LUFS altogether.
        {"absolute gate", {{-72.0, 10.0}, {-23.0, 20.0}, {-72.0, 10.0}}, -23.0},
    };
    for (double rate : {44100.0, 48000.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(static_cast<int>(rate)));
            EXPECT_NEAR(stereo(tones(c.segments, rate), rate).integrated, c.lufs, 0.1);
        }
    // One side alone at full scale: the well-known -3.01 LUFS.
    const std::vector<float> full = tones({{0.0, 5.0}}, 48000.0, 997.0);
    const std::vector<float> silent(full.size(), 0.0f);
    EXPECT_NEAR(measure({full.data(), silent.data()}, full.size(), 48000.0).integrated, -3.01, 0.05);
}

TEST(Loudness, RangeSpansTheLoudAndQuietParts) {
    struct Case {
        std::vector<std::pair<double, double>> segments;
        double lu;
    };
    const Case cases[] = {
        {{{-20.0, 20.0}, {-30.0, 20.0}}, 10.0},
        {{{-20.0, 20.0}, {-15.0, 20.0}}, 5.0},
        {{{-40.0, 20.0}, {-20.0, 20.0}}, 20.0},
        {{{-23.0, 40.0}}, 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(stereo(tones(c.segments, 48000.0), 48000.0).range, c.lu, 1.0);
}

// A tone at a quarter of the rate, sampled 45 degrees off its crests: every sample sits
// 3 dB under the waveform's real peak, which only the oversampled reading sees.
TEST(Loudness, TruePeakFindsPeaksBetweenSamples) {
    const double rate = 44100.0;
    std::vector<float> x(44100);
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(0.5 * std::sin(M_PI / 2.0 * static_cast<double>(i) + M_PI / 4.0));
    float samplePeak = 0.0f;
    for (float v : x) samplePeak = std::max(samplePeak, std::fabs(v));
    EXPECT_NEAR(toDb(samplePeak), -9.03, 0.05);
    EXPECT_NEAR(toDb(truePeak(x.data(), x.size())), -6.02, 0.3);
    EXPECT_NEAR(stereo(x, rate).truePeak, -6.02, 0.3);
    // A plain low tone: true and sample peak agree.
    const std::vector<float> low = tones({{-6.0, 1.0}}, rate, 100.0);
    EXPECT_NEAR(toDb(truePeak(low.data(), low.size())), -6.0, 0.05);
}

TEST(Loudness, ShortClipsAndSilence) {
    // A clip shorter than a block counts as one block padded with silence: 0.1 s of a
    // -23 LUFS tone reads 6 LU lower.
    const std::vector<float> blip = tones({{-23.0, 0.1}}, 48000.0);
    EXPECT_NEAR(stereo(blip, 48000.0).maxMomentary, -23.0 - 6.02, 0.3);
    const std::vector<float> quiet(48000, 0.0f);
    const Report r = stereo(quiet, 48000.0);
    EXPECT_LE(r.integrated, -150.0);
    EXPECT_LE(r.truePeak, -150.0);
}
