// The game's own clips through the sound manager and its three players, heard on OpenAL
// Soft's loopback device: in a scripted run over each stage's whole tune the effects that
// tell the player something stand clear of the music, a player effect and an object effect
// started together both sound, and a clip cut by the next request does not click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/SoundSetup.h"
#include "engine/audio/Audio.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "game/sound/SoundManger.h"
#include "support/TempDataDir.h"

namespace {

constexpr int kRate = 44100;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kFramesPerTick = kRate / 60;

struct Capture {
    std::vector<float> l, r;
    size_t size() const { return l.size(); }
};

struct MixRig : ::testing::Test {
    test_support::TempDataDir dir;
    eng::Engine e;
    eng::AudioBackend* backend = nullptr;

    void SetUp() override {
        std::string why;
        auto b = eng::createOpenALLoopbackBackend(kRate, &why);
        ASSERT_TRUE(b) << why;
        backend = b.get();
        eng::AudioSource::setBackend(std::move(b));
        for (int i = 0; i < 8; ++i)
            e.registerScene(i, "S" + std::to_string(i), [](eng::Engine& en) { content::createSoundManager(en); });
        load(0);
    }
    void TearDown() override {
        eng::AudioSource::setBackend(nullptr);
        eng::AudioLibrary::clear();
    }
    game::SoundManger& sm() { return *game::SoundManger::instance.get(); }
    void load(int index) {
        e.loadScene(index);
        e.applyPendingLoad();
    }
    // One game frame, then the sound of that frame's sixtieth of a second.
    void tick(Capture& out) {
        e.frame(kDt);
        std::vector<int16_t> buf(static_cast<size_t>(kFramesPerTick) * 2);
        ASSERT_TRUE(eng::renderOpenALLoopback(*backend, buf.data(), kFramesPerTick));
        for (int i = 0; i < kFramesPerTick; ++i) {
            out.l.push_back(static_cast<float>(buf[static_cast<size_t>(2 * i)]) / 32768.0f);
            out.r.push_back(static_cast<float>(buf[static_cast<size_t>(2 * i + 1)]) / 32768.0f);
        }
    }
    void ticks(Capture& out, int n) {
        for (int i = 0; i < n; ++i) tick(out);
    }
    void setMutes(bool music, bool effects) {
        if (sm().bgmMute != music) sm().BgmOnOff();
        if (sm().effectMute != effects) sm().EffectOnOff();
        Capture settle;
        ticks(settle, 10);  // the mixer glides to a new gain over a few milliseconds
    }
};

// A request in the scripted run and when it is made.
struct Cue {
    const char* name;
    bool player;  // player effect (else object effect)
    int index;
};

const Cue kCues[] = {
    {"jump", true, 0}, {"dash", true, 2}, {"hit", false, 2}, {"smash", false, 0}, {"pickup", true, 1}, {"quake", false, 1},
};

double windowLufs(const Capture& c, size_t from) {
    const size_t len = static_cast<size_t>(0.4 * kRate);
    from = std::min(from, c.size() - len);
    return eng::loudness::measure({c.l.data() + from, c.r.data() + from}, len, kRate).maxMomentary;
}

double stepSpike(const Capture& c, size_t from, size_t to) {
    double top = 0.0;
    for (size_t i = std::max<size_t>(2, from); i < to && i < c.size(); ++i)
        for (const std::vector<float>* x : {&c.l, &c.r})
            top = std::max(top, std::fabs(static_cast<double>((*x)[i]) - 2.0 * (*x)[i - 1] + (*x)[i - 2]));
    return top;
}

}  // namespace

// Every stage's tune played through once with a cue every 1.5 s, captured three ways (the
// whole mix, effects alone, music alone). Each cue's first 400 ms must be at least 3 LU over
// the music heard in the same 400 ms, wherever in the tune it falls.
TEST_F(MixRig, CuesStandClearOfTheMusicThroughEveryStageTune) {
    constexpr double kMinLead = 3.0;
    constexpr int kCueTicks = 90;  // 1.5 s
    for (int scene = 1; scene <= 7; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        const double seconds = sm().bgsound[static_cast<size_t>(scene)]->duration();
        const int cues = static_cast<int>(seconds * 60.0) / kCueTicks;
        Capture mix, fx, music;
        struct Mode {
            bool musicMuted, effectsMuted;
            Capture* out;
        };
        for (const Mode& m : {Mode{false, false, &mix}, Mode{true, false, &fx}, Mode{false, true, &music}}) {
            setMutes(m.musicMuted, m.effectsMuted);
            load(scene);
            for (int k = 0; k < cues; ++k) {
                const Cue& c = kCues[static_cast<size_t>(k) % std::size(kCues)];
                // Requested in the frame, as the game's components do.
                if (c.player)
                    sm().PlayEffect(c.index);
                else
                    sm().PlayObjectEffect(c.index, c.index == 1);
                ticks(*m.out, 60);
                if (!c.player && c.index == 1) sm().StopEffect();  // the quake is over
                ticks(*m.out, kCueTicks - 60);
            }
        }
        setMutes(false, false);
        ASSERT_EQ(fx.size(), music.size());
        std::vector<std::vector<double>> leads(std::size(kCues));
        for (int k = 0; k < cues; ++k) {
            // The request lands in the frame after it; the cue starts with that frame's sound.
            const size_t at = static_cast<size_t>(k) * kCueTicks * kFramesPerTick;
            leads[static_cast<size_t>(k) % std::size(kCues)].push_back(windowLufs(fx, at) - windowLufs(music, at));
        }
        const double whole = eng::loudness::measure({mix.l.data(), mix.r.data()}, mix.size(), kRate).integrated;
        const double musicAlone = eng::loudness::measure({music.l.data(), music.r.data()}, music.size(), kRate).integrated;
        std::printf("scene %d: whole mix %.2f LUFS, music alone %.2f LUFS; cue over music (median / least):", scene, whole,
                    musicAlone);
        for (size_t c = 0; c < std::size(kCues); ++c) {
            std::vector<double>& v = leads[c];
            ASSERT_FALSE(v.empty());
            std::sort(v.begin(), v.end());
            std::printf(" %s %+.1f/%+.1f", kCues[c].name, v[v.size() / 2], v.front());
            EXPECT_GE(v.front(), kMinLead) << kCues[c].name << " is lost in the music";
        }
        std::printf("\n");
    }
}

// A jump and a hit in the same frame: each on its own player, both heard. Each one's share
// of the mix (its projection onto it) must be near whole, as when it plays alone.
TEST_F(MixRig, PlayerAndObjectEffectStartedTogetherBothSound) {
    setMutes(true, false);
    auto run = [&](bool jump, bool hit) {
        Capture c;
        if (jump) sm().PlayEffect(0);
        if (hit) sm().PlayObjectEffect(2, false);
        ticks(c, 30);
        return c;
    };
    const Capture jump = run(true, false), hit = run(false, true), both = run(true, true);
    auto share = [&](const Capture& part) {
        double dot = 0.0, self = 0.0;
        for (size_t i = 0; i < both.size(); ++i)
            for (int side = 0; side < 2; ++side) {
                const double p = side ? part.r[i] : part.l[i];
                dot += (side ? both.r[i] : both.l[i]) * p;
                self += p * p;
            }
        return self > 0.0 ? dot / self : 0.0;
    };
    // Two loud effects together pass the mixer's output limiter, which turns the pair down a
    // little (to about 0.8 here); a cut effect would fall to nothing.
    for (const auto& [what, part] : {std::pair{"jump", &jump}, std::pair{"hit", &hit}}) {
        EXPECT_GT(share(*part), 0.6) << "the " << what << " is not heard in full";
        EXPECT_LT(share(*part), 1.15) << what;
    }
}

// A request on a busy player cuts the clip that plays. The cut must not click: take away
// the new clip (heard alone from its start) and what is left of the old one may fade out,
// but it must not bend more sharply than the old clip itself did while it played.
TEST_F(MixRig, CutClipLeavesNoClick) {
    setMutes(true, false);
    // Quiet enough that the mixer's output limiter never acts: the clips then simply add.
    sm().effect->volume = 0.3f;
    sm().effect2->volume = 0.3f;
    struct Cut {
        const char* what;
        bool player;
        int first, second;
        int afterTicks;
    };
    const Cut cuts[] = {
        {"pickup cut by a jump", true, 1, 0, 6},
        {"death cut by a shape switch", true, 3, 4, 12},
        {"quake cut by a hit", false, 1, 2, 20},
        {"smash cut by a hit", false, 0, 2, 5},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        auto request = [&](int index) {
            if (c.player)
                sm().PlayEffect(index);
            else
                sm().PlayObjectEffect(index, index == 1);
        };
        auto quiet = [&] {
            sm().StopSound();
            Capture rest;
            ticks(rest, 10);
        };
        Capture cut;
        request(c.first);
        ticks(cut, c.afterTicks);
        const size_t cutAt = cut.size();
        request(c.second);
        ticks(cut, 30);
        quiet();
        Capture alone;
        request(c.second);
        ticks(alone, 30);
        quiet();
        // What is left of the first clip after the cut.
        Capture left = cut;
        for (size_t i = 0; i < alone.size() && cutAt + i < left.size(); ++i) {
            left.l[cutAt + i] -= alone.l[i];
            left.r[cutAt + i] -= alone.r[i];
        }
        const size_t before = static_cast<size_t>(0.05 * kRate);
        const double own = stepSpike(left, cutAt - before, cutAt - 8);
        const double atCut = stepSpike(left, cutAt - 8, cutAt + before);
        EXPECT_GT(own, 0.0) << "the first clip was not playing at the cut";
        // A smooth rumble hardly bends at all; below -54 dBFS a bend is no click either.
        EXPECT_LE(atCut, std::max(1.5 * own, 0.002)) << "a click where the clip was cut";
    }
}
