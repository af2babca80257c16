// Particle effects: play, stop, emission time, the fixed pool and the start colour.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

// Drives a particle effect through a real engine at a fixed 60 frames per second and checks its
// live count, slots and playing flag. Each test calls make first, which fills in the object and
// effect pointers, then play, then steps time and reads the result. Emission and flight are
// checked separately, since particles outlive the emission that made them.
struct ParticleFixture : ::testing::Test {
    Engine engine;
    GameObject* obj = nullptr;
    ParticleEffect* fx = nullptr;

    // The object is inactive while the fields are filled in, so the pool size and the rest are set
    // before activation. Zero jitter makes every lifetime exact, which the timed checks rely on.
    ParticleEffect& make(int pool, int burst, float rate, float duration, float lifetime) {
        obj = &engine.createObject("fx");
        obj->setActive(false);
        fx = &obj->addComponent<ParticleEffect>();
        fx->maxParticles = pool;
        fx->burstCount = burst;
        fx->emissionRate = rate;
        fx->duration = duration;
        fx->lifetime = lifetime;
        fx->lifetimeJitter = 0.0f;
        obj->setActive(true);
        return *fx;
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest frame, so 0.3 s gives 18 frames even if the float
        // product lands just under 18.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine.frame(1.0f / 60.0f);
    }
};

}  // namespace

TEST_F(ParticleFixture, BurstLivesItsLifetimeAndEnds) {
    auto& e = make(32, 12, 0.0f, 0.1f, 0.5f);
    obj->setPosition({3, 4, 0});
    e.setStartColor({1, 0, 0, 1});
    e.play();
    EXPECT_EQ(e.liveCount(), 12u);
    for (const Particle& p : e.particles())
        if (p.alive) {
            EXPECT_FLOAT_EQ(p.position.x, 3.0f);
            EXPECT_FLOAT_EQ(p.color.r, 1.0f);
            EXPECT_FLOAT_EQ(p.color.g, 0.0f);
        }
    seconds(0.3f);
    EXPECT_FALSE(e.isPlaying()) << "emission time is over";
    EXPECT_EQ(e.liveCount(), 12u) << "but the burst still flies";
    EXPECT_TRUE(e.isAlive());
    seconds(0.3f);
    EXPECT_EQ(e.liveCount(), 0u);
    EXPECT_FALSE(e.isAlive());
}

TEST_F(ParticleFixture, PoolNeverGrowsWhateverIsAsked) {
    auto& e = make(16, 40, 600.0f, 0.0f, 2.0f);  // a burst and a rate far beyond the pool
    e.play();
    EXPECT_EQ(e.liveCount(), 16u);
    for (int i = 0; i < 30; ++i) {
        // Each frame asks for 10 more particles (600 / 60), and the 2 s lifetime outlasts these 30
        // frames, so no slot frees up.
        engine.frame(1.0f / 60.0f);
        EXPECT_LE(e.liveCount(), 16u);
    }
    EXPECT_EQ(e.particles().size(), 16u);
    EXPECT_TRUE(e.isPlaying()) << "duration 0: emits until stopped";
}

TEST_F(ParticleFixture, StopEndsEmissionAndDisableClearsTheField) {
    auto& e = make(64, 0, 60.0f, 0.0f, 1.0f);
    e.play();
    seconds(0.5f);
    const size_t flying = e.liveCount();
    // 60 per second for 0.5 s gives 30, and none has reached its 1 s lifetime yet.
    EXPECT_NEAR(static_cast<double>(flying), 30.0, 2.0) << "about rate x time";
    e.stop();
    EXPECT_FALSE(e.isPlaying());
    seconds(0.2f);
    EXPECT_LE(e.liveCount(), flying) << "no new particles after stop";
    EXPECT_GT(e.liveCount(), 0u);

    e.play();
    seconds(0.1f);
    obj->setActive(false);
    EXPECT_EQ(e.liveCount(), 0u);
    EXPECT_FALSE(e.isPlaying());
    obj->setActive(true);
    seconds(0.1f);
    EXPECT_EQ(e.liveCount(), 0u) << "nothing left over from before the object went away";
}

TEST_F(ParticleFixture, PausedGameFreezesParticles) {
    auto& e = make(8, 4, 0.0f, 0.1f, 0.5f);
    e.play();
    engine.setTimeScale(0.0f);
    // Four lifetimes of unscaled time, so any ageing at scale 0 would show.
    seconds(2.0f);
    EXPECT_EQ(e.liveCount(), 4u);
    engine.setTimeScale(1.0f);
    seconds(0.6f);
    EXPECT_EQ(e.liveCount(), 0u);
}

TEST_F(ParticleFixture, LiveParticlesBehindDeadSlotsKeepFlying) {
    // A short-lived burst takes the pool's first slots, a long-lived one the next; once the
    // first has died every frame must still age each particle of the second, to its end.
    auto& e = make(8, 3, 0.0f, 0.05f, 0.2f);
    e.play();
    seconds(0.1f);
    e.lifetime = 1.0f;
    e.play();
    // The first burst is now 0.3 s old, past its 0.2 s; the second is 0.2 s into its 1 s.
    seconds(0.2f);
    ASSERT_EQ(e.liveCount(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(e.particles()[i].alive) << "slot " << i;
    for (int frame = 0; frame < 10; ++frame) {
        std::vector<float> before;
        for (const Particle& p : e.particles()) before.push_back(p.age);
        engine.frame(1.0f / 60.0f);
        for (size_t i = 3; i < 6; ++i) EXPECT_GT(e.particles()[i].age, before[i]) << "slot " << i;
    }
    seconds(1.0f);
    EXPECT_EQ(e.liveCount(), 0u);
}
