// Small particles where a moment of play deserves one: dust where the figure lands, a
// sparkle where it takes a pickup, a streak behind it through a super dash. Each effect
// is a pool made with the stage, so a frame never allocates. A third of the particles with
// reduced flashing or without camera shake, none with both.
#pragma once

#include <array>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider2D;
}  // namespace eng

namespace game {

class PlayerController;

class RunSparkles : public eng::Component {
public:
    const char* className() const override { return "RunSparkles"; }

    std::array<eng::Ref<PlayerController>, 3> figures{};
    eng::Ref<eng::ParticleEffect> dust;     // a burst at the feet
    eng::Ref<eng::ParticleEffect> sparkle;  // a burst round the figure
    eng::Ref<eng::ParticleEffect> streak;   // emitted behind the figure while it plays
    int airFramesForDust = 8;               // a hop shorter than this lands without dust

    void onStart() override;
    void onFrame() override;

    // The share of each burst the comfort settings allow: 1, a third, or none.
    static float allowedShare();

private:
    void burst(eng::ParticleEffect* fx, eng::Vec3 at, int full);
    struct Seen {
        bool ground = true;
        bool superDash = false;
        int airFrames = 0;
    };
    std::array<Seen, 3> seen_{};
    std::array<eng::Ref<eng::Collider2D>, 3> colliders_{};  // each figure's, once found
    int hp_ = -1;
    std::array<int, 3> fullBursts_{};  // each effect's burst as built
    float fullRate_ = 0.0f;            // the streak's emission as built
};

}  // namespace game
