// Particle effects: bursts and continuous emission of pooled particles in world space,
// with lifetime, speed, spread, size and alpha over life.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SizePool.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace eng {

struct Particle {
    Vec3 position{};
    Vec2 velocity{};
    float age = 0.0f;
    float lifetime = 1.0f;
    float rotation = 0.0f;
    float spin = 0.0f;
    float sizeScale = 1.0f;
    Color color{};
    bool alive = false;
};

class ParticleEffect : public Component, public WorldDrawable {
public:
    const char* className() const override { return "ParticleEffect"; }

    // Look and motion (set when the effect is built).
    SpriteShape shape{ShapeKind::Circle, {0.2f, 0.2f}};
    int sortOrder = 5;
    int maxParticles = 64;        // the pool's size, fixed at creation
    int burstCount = 0;           // particles emitted at once by play()
    float emissionRate = 0.0f;    // particles per second while playing
    float duration = 1.0f;        // seconds of emission after play(); <= 0: until stop()
    float lifetime = 0.6f;
    float lifetimeJitter = 0.2f;  // +- fraction of lifetime
    float speed = 2.0f;
    float speedJitter = 0.5f;     // +- fraction of speed
    float direction = 90.0f;      // degrees, 0 = +x
    float spread = 360.0f;        // degrees around `direction`
    float startSize = 1.0f;       // multiplies shape.size
    float endSize = 0.2f;
    float startAlpha = 1.0f;
    float endAlpha = 0.0f;
    float gravity = 0.0f;         // world units / s^2, downwards
    float spinSpeed = 0.0f;       // degrees per second
    bool playOnEnable = false;
    // Emit from the object's position each frame (true) or only where play() was called.
    bool followObject = true;
    // Each particle starts at a random turn (true) or at the object's own world turn, as
    // an after-image of a shape should (false).
    bool randomRotation = true;

    Color startColor() const { return startColor_; }
    void setStartColor(Color c) { startColor_ = c; }
    void play();
    void stop();  // stops emitting; live particles finish their lives
    bool isPlaying() const { return emitting_; }
    bool isAlive() const;  // emitting or any particle still alive
    const pool::Vector<Particle>& particles() const { return particles_; }
    size_t liveCount() const { return liveCount_; }

    void reserveMemory(pool::Hold& hold) const override;
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;
    void onDisable() override;

    // Drawn among the sprites by sortOrder while enabled.
    int drawOrder() const override { return sortOrder; }
    bool drawnNow() const override { return isActiveAndEnabled(); }
    void drawWorld(WorldPainter& painter) const override;

private:
    void emit(int count);
    Color startColor_ = Color::white();
    pool::Vector<Particle> particles_;
    size_t liveCount_ = 0;  // particles_ with alive set: an idle effect skips its walk
    bool emitting_ = false;
    float emitTime_ = 0.0f;
    float emitCarry_ = 0.0f;
    Vec3 origin_{};
};

}  // namespace eng
