// Pooled particle simulation in world space.
#include "engine/anim/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Particle randomness must not disturb the game's own random sequence (a seed replays a
// run whatever the effects do), so effects draw from their own generator.
uint32_t g_fxState = 0x9E3779B9u;
float fxRandom01() {
    // The state must never be zero, since these shifts would then yield zero for ever. Its top 24
    // bits, scaled by 1/2^24, give a value from 0 up to but not including 1.
    g_fxState ^= g_fxState << 13;
    g_fxState ^= g_fxState >> 17;
    g_fxState ^= g_fxState << 5;
    return static_cast<float>(g_fxState >> 8) * (1.0f / 16777216.0f);
}
float fxSigned() { return fxRandom01() * 2.0f - 1.0f; }
}  // namespace

void ParticleEffect::reserveMemory(pool::Hold& hold) const {
    hold.take(static_cast<size_t>(std::max(1, maxParticles)) * sizeof(Particle));
}

void ParticleEffect::onCreate() {
    // The pool gets its full size here, at least one slot, and emit only reuses dead slots.
    // reserveMemory asks for the same size, so the two must change together.
    particles_.assign(static_cast<size_t>(std::max(1, maxParticles)), Particle{});
    liveCount_ = 0;
}

void ParticleEffect::onEnable() {
    WorldDrawable::add(this);
    if (playOnEnable) play();
}

void ParticleEffect::onDisable() {
    WorldDrawable::remove(this);
    emitting_ = false;
    // Disabling drops every particle at once, while stop lets them live out. liveCount_ must be
    // cleared with the flags, because onFrame relies on it to end its walk.
    for (auto& p : particles_) p.alive = false;
    liveCount_ = 0;
}

void ParticleEffect::drawWorld(WorldPainter& painter) const {
    if (!painter.useShape(shape)) return;
    for (const Particle& p : particles_)
        if (p.alive) painter.copy(p.position, p.rotation, p.sizeScale, p.color);
}

void ParticleEffect::play() {
    if (particles_.empty()) {
        particles_.assign(static_cast<size_t>(std::max(1, maxParticles)), Particle{});
        liveCount_ = 0;
    }
    emitting_ = true;
    emitTime_ = 0.0f;
    emitCarry_ = 0.0f;
    // Recorded before the burst, because emit starts particles here when followObject is off.
    origin_ = gameObject().position();
    if (burstCount > 0) emit(burstCount);
}

void ParticleEffect::stop() { emitting_ = false; }

bool ParticleEffect::isAlive() const { return emitting_ || liveCount() > 0; }

void ParticleEffect::emit(int count) {
    Vec3 at = followObject ? gameObject().position() : origin_;
    for (int n = 0; n < count; ++n) {
        auto it = std::find_if(particles_.begin(), particles_.end(), [](const Particle& p) { return !p.alive; });
        if (it == particles_.end()) return;  // pool full: drop, never grow
        Particle& p = *it;
        // Half the spread goes to each side: direction 90 with spread 30 gives angles from 75 to
        // 105 degrees.
        float angle = (direction + fxSigned() * spread * 0.5f) * kDegToRad;
        float v = speed * (1.0f + fxSigned() * speedJitter);
        p.position = at;
        p.velocity = {std::cos(angle) * v, std::sin(angle) * v};
        p.age = 0.0f;
        // The floor keeps onFrame from dividing the age by zero when the jitter takes the lifetime
        // down to nothing.
        p.lifetime = std::max(0.01f, lifetime * (1.0f + fxSigned() * lifetimeJitter));
        const float turn = fxRandom01() * 360.0f;  // drawn either way: the effects' stream stays the same
        p.rotation = randomRotation ? turn : gameObject().worldRotationZ();
        p.spin = spinSpeed * fxSigned();
        p.sizeScale = startSize;
        p.color = startColor_.withAlpha(startColor_.a * startAlpha);
        p.alive = true;
        ++liveCount_;
    }
}

void ParticleEffect::onFrame() {
    float dt = engine().deltaTime();
    if (emitting_) {
        emitTime_ += dt;
        if (emissionRate > 0.0f) {
            emitCarry_ += emissionRate * dt;
            // Whole particles are emitted and the fraction is carried over: at 20 per second and
            // 0.016 s frames the carry grows by 0.32, and the fourth frame's 1.28 emits one and
            // keeps 0.28.
            int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            if (n > 0) emit(n);
        }
        // With a duration of 0 the effect emits until it is stopped or disabled.
        if (duration > 0.0f && emitTime_ >= duration) emitting_ = false;
    }
    // The pool is sized for the busiest moment; the walk ends at the last live particle.
    size_t unseen = liveCount_;
    for (auto& p : particles_) {
        if (unseen == 0) break;
        if (!p.alive) continue;
        --unseen;
        p.age += dt;
        if (p.age >= p.lifetime) {
            p.alive = false;
            --liveCount_;
            continue;
        }
        float u = p.age / p.lifetime;
        p.velocity.y -= gravity * dt;
        p.position.x += p.velocity.x * dt;
        p.position.y += p.velocity.y * dt;
        p.rotation += p.spin * dt;
        // Worked out from the age each frame, not added up: startSize 1 and endSize 0 give 0.5 at
        // half the lifetime.
        p.sizeScale = startSize + (endSize - startSize) * u;
        p.color = startColor_.withAlpha(startColor_.a * (startAlpha + (endAlpha - startAlpha) * u));
    }
}

}  // namespace eng
