// The music and effects written at build time, read back as the game reads them: every
// file is there, stereo at 44.1 kHz, mastered to its loudness under the true-peak ceiling,
// free of DC, the loops seamless and the tunes long pieces that do not repeat themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/Loudness.h"

using namespace eng;

namespace {

struct Expect {
    const char* file;
    bool loops;
    double minSeconds, maxSeconds;
    double minLufs, maxLufs;  // integrated for the music, the loudest 400 ms for an effect
    int bpm;                  // tunes: bars of 4/4 at this tempo are compared
};

constexpr double kMaxTruePeak = -1.0;  // dBTP

const Expect kFiles[] = {
    {"music_menu.ogg", true, 60, 120, -17, -15, 96},       {"music_stage1.ogg", true, 60, 120, -17, -15, 120},
    {"music_stage2.ogg", true, 60, 120, -17, -15, 104},    {"music_stage3.ogg", true, 60, 120, -17, -15, 128},
    {"music_stage4.ogg", true, 60, 120, -17, -15, 140},    {"music_stage5.ogg", true, 60, 120, -17, -15, 108},
    {"music_stage6.ogg", true, 60, 120, -17, -15, 124},    {"music_random.ogg", true, 60, 120, -17, -15, 116},
    {"sfx_jump.ogg", false, 0.05, 0.5, -11, -7, 0},        {"sfx_pickup.ogg", false, 0.05, 0.6, -11, -7, 0},
    {"sfx_dash.ogg", false, 0.05, 0.5, -11, -7, 0},        {"sfx_death.ogg", false, 0.2, 1.5, -11, -7, 0},
    {"sfx_switch.ogg", false, 0.05, 0.3, -15, -9, 0},     {"obj_smash.ogg", false, 0.05, 0.5, -11, -7, 0},
    {"obj_quake.ogg", true, 1.0, 6.0, -11, -7, 0},         {"obj_hit.ogg", false, 0.05, 0.5, -11, -7, 0},
};

struct Sound {
    int rate = 0;
    std::vector<float> l, r;
    size_t size() const { return l.size(); }
};

// As the game loads it: a one-shot with its ends ramped to zero, a loop as it is.
Sound read(const std::string& path, std::string* err, bool loops = true) {
    Sound s;
    const AudioClip* c = AudioLibrary::load(path, err, loops ? 0 : kOneShotEdgeFrames);
    if (!c || c->channels != 2) return s;
    s.rate = c->sampleRate;
    const size_t n = c->samples.size() / 2;
    s.l.resize(n);
    s.r.resize(n);
    for (size_t i = 0; i < n; ++i) {
        s.l[i] = static_cast<float>(c->samples[2 * i]) / 32768.0f;
        s.r[i] = static_cast<float>(c->samples[2 * i + 1]) / 32768.0f;
    }
    return s;
}

double rms(const std::vector<float>& x) {
    double sum = 0.0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, x.size())));
}

// Largest step between neighbouring samples of either side over [from, to).
double largestStep(const Sound& s, size_t from, size_t to) {
    double top = 0.0;
    for (size_t i = std::max<size_t>(1, from); i < to && i < s.size(); ++i)
        top = std::max({top, std::fabs(static_cast<double>(s.l[i]) - s.l[i - 1]), std::fabs(static_cast<double>(s.r[i]) - s.r[i - 1])});
    return top;
}

// Self-similarity of a tune: the correlation of every bar with every other bar (the sum
// of both sides). Returns the highest correlation and, for the bar with the most, how many
// others correlate with it above `twin`.
struct Similarity {
    double highest = 0.0;
    int mostTwins = 0;
    int bars = 0;
};

Similarity barSimilarity(const Sound& s, int bpm, double twin) {
    Similarity out;
    const size_t bar = static_cast<size_t>(std::lround(4.0 * 60.0 / bpm * s.rate));
    const size_t count = s.size() / bar;
    out.bars = static_cast<int>(count);
    std::vector<std::vector<float>> bars(count, std::vector<float>(bar));
    std::vector<double> energy(count, 0.0);
    for (size_t b = 0; b < count; ++b)
        for (size_t i = 0; i < bar; ++i) {
            const float v = s.l[b * bar + i] + s.r[b * bar + i];
            bars[b][i] = v;
            energy[b] += static_cast<double>(v) * v;
        }
    std::vector<int> twins(count, 0);
    for (size_t a = 0; a < count; ++a)
        for (size_t b = a + 1; b < count; ++b) {
            double dot = 0.0;
            for (size_t i = 0; i < bar; ++i) dot += static_cast<double>(bars[a][i]) * bars[b][i];
            const double c = dot / std::sqrt(energy[a] * energy[b] + 1e-20);
            out.highest = std::max(out.highest, c);
            if (c > twin) {
                ++twins[a];
                ++twins[b];
            }
        }
    for (int t : twins) out.mostTwins = std::max(out.mostTwins, t);
    return out;
}

// Share of a clip's energy below `hz` (mid of both sides through a 4th-order low-pass).
double shareBelow(const Sound& s, double hz) {
    const double c = 1.0 - std::exp(-2.0 * M_PI * hz / s.rate);
    double a = 0, b = 0, d = 0, e = 0, low = 0.0, all = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = 0.5 * (s.l[i] + s.r[i]);
        a += c * (x - a);
        b += c * (a - b);
        d += c * (b - d);
        e += c * (d - e);
        low += e * e;
        all += x * x;
    }
    return all > 0.0 ? low / all : 0.0;
}

const std::string kDir = std::string(POLYRUN_BUILD_ASSET_DIR) + "/audio/";

}  // namespace

TEST(GeneratedAudio, EveryClipIsStereoMasteredCleanAndSeamless) {
    for (const Expect& e : kFiles) {
        SCOPED_TRACE(e.file);
        std::string err;
        const Sound s = read(kDir + e.file, &err, e.loops);
        ASSERT_EQ(s.rate, 44100) << err << " (stereo at 44.1 kHz expected)";
        const double seconds = static_cast<double>(s.size()) / s.rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);

        // Two channels that really differ: a placed, widened mix, not one signal twice.
        std::vector<float> side(s.size());
        for (size_t i = 0; i < s.size(); ++i) side[i] = s.l[i] - s.r[i];
        EXPECT_GT(rms(side) / std::max(1e-9, rms(s.l) + rms(s.r)), 0.02) << "left and right are the same";

        const loudness::Report m = loudness::measure({s.l.data(), s.r.data()}, s.size(), s.rate, e.loops);
        const double level = e.bpm ? m.integrated : m.maxMomentary;
        EXPECT_GE(level, e.minLufs);
        EXPECT_LE(level, e.maxLufs);
        EXPECT_LE(m.truePeak, kMaxTruePeak) << "true peak over the ceiling";

        double meanL = 0.0, meanR = 0.0;
        for (size_t i = 0; i < s.size(); ++i) {
            meanL += s.l[i];
            meanR += s.r[i];
        }
        EXPECT_LT(std::fabs(meanL / static_cast<double>(s.size())), 0.002) << "DC offset, left";
        EXPECT_LT(std::fabs(meanR / static_cast<double>(s.size())), 0.002) << "DC offset, right";

        // Every clip starts at silence, so starting it never clicks.
        EXPECT_LE(std::max(std::fabs(s.l.front()), std::fabs(s.r.front())), 0.01f) << "first sample";
        const size_t near = static_cast<size_t>(s.rate / 100);  // 10 ms
        if (e.loops) {
            // The seam is no bigger a step than the loop's own steps on either side of it.
            const double seam = std::max(std::fabs(static_cast<double>(s.l.back()) - s.l.front()),
                                         std::fabs(static_cast<double>(s.r.back()) - s.r.front()));
            const double around = std::max(largestStep(s, 1, near), largestStep(s, s.size() - near, s.size()));
            EXPECT_LE(seam, 1.5 * around + 0.002) << "jump at the loop point";
        } else {
            // ...and a one-shot starts and ends on exact silence, so neither its start nor
            // its end clicks.
            EXPECT_EQ(std::max(std::fabs(s.l.front()), std::fabs(s.r.front())), 0.0f) << "first sample";
            EXPECT_EQ(std::max(std::fabs(s.l.back()), std::fabs(s.r.back())), 0.0f) << "last sample";
        }

        std::string shape;
        if (e.bpm) {
            // Minutes of music with parts: the loudness moves between sections, and no bar
            // comes back as a near copy more than a few times.
            EXPECT_GE(m.range, 3.0) << "loudness range: the sections should differ";
            const Similarity sim = barSimilarity(s, e.bpm, 0.9);
            EXPECT_LE(sim.mostTwins, 3) << "a bar repeats itself (correlation over 0.9) too often";
            char buf[160];
            std::snprintf(buf, sizeof buf, " bars %d, highest bar correlation %.3f, most twins over 0.9: %d", sim.bars,
                          sim.highest, sim.mostTwins);
            shape = buf;
        }
        std::printf("%-17s %6.2f s %d Hz stereo  integrated %6.2f LUFS  range %5.2f LU  loudest 400 ms %6.2f LUFS  true peak %6.2f dBTP%s\n",
                    e.file, seconds, s.rate, m.integrated, m.range, m.maxMomentary, m.truePeak, shape.c_str());
    }
}

// The jump and hit sounds must stand apart from the music's bass: almost nothing of them
// lies where the bass lines play.
TEST(GeneratedAudio, JumpAndHitSitAboveTheBass) {
    for (const char* f : {"sfx_jump.ogg", "obj_hit.ogg"}) {
        SCOPED_TRACE(f);
        std::string err;
        const Sound s = read(kDir + f, &err, false);
        ASSERT_GT(s.size(), 0u) << err;
        EXPECT_LT(shareBelow(s, 250.0), 0.05);
    }
    // ...while every tune does carry its bass there.
    for (const Expect& e : kFiles) {
        if (!e.bpm) continue;
        SCOPED_TRACE(e.file);
        std::string err;
        const Sound tune = read(kDir + e.file, &err);
        ASSERT_GT(tune.size(), 0u) << err;
        EXPECT_GT(shareBelow(tune, 250.0), 0.1);
    }
}
