// Particles for landings, pickups and super dashes, driven from the figures' state.
#include "game/extras/RunSparkles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/extras/SettingsStore.h"
#include "game/run/GameManager.h"
#include "game/player/PlayerController.h"

namespace game {

// Turns changes in the figures' state into particles, scaled by the comfort settings. onStart must
// run first: it notes the effects' built counts and rate, which the later scaling starts from.
// onFrame then compares each active figure, and the run's hearts, with what the last frame left,
// fires a burst on a change, and keeps the streak running while a super dash lasts.
float RunSparkles::allowedShare() {
    const GameSettings& s = SettingsStore::current().values();
    const bool still = s.shake == 0;
    if (s.reducedFlashing && still) return 0.0f;
    return s.reducedFlashing || still ? 1.0f / 3.0f : 1.0f;
}

void RunSparkles::onStart() {
    const std::array<eng::ParticleEffect*, 3> fx{dust.get(), sparkle.get(), streak.get()};
    // The built counts are kept apart because burst() overwrites burstCount; scaling that value
    // again would shrink each burst further.
    for (size_t i = 0; i < fx.size(); ++i) fullBursts_[i] = fx[i] ? fx[i]->burstCount : 0;
    if (fx[2]) fullRate_ = fx[2]->emissionRate;
    if (GameManager* gm = GameManager::instance.get()) hp_ = gm->hp;
}

void RunSparkles::burst(eng::ParticleEffect* fx, eng::Vec3 at, int full) {
    if (!fx) return;
    // Adding a half before the floor rounds to nearest: at a third, 10 gives 3, 2 gives 1 and 1
    // gives none.
    const int count = static_cast<int>(std::floor(static_cast<float>(full) * allowedShare() + 0.5f));
    if (count <= 0) return;
    fx->gameObject().setPosition(at);
    fx->burstCount = count;
    fx->play();
}

void RunSparkles::onFrame() {
    GameManager* gm = GameManager::instance.get();
    const int hp = gm ? gm->hp : -1;
    bool streaking = false, healed = false;
    eng::Vec3 streakAt{}, healAt{};
    for (size_t i = 0; i < figures.size(); ++i) {
        PlayerController* p = figures[i].get();
        Seen& seen = seen_[i];
        if (!p || !p->gameObject().activeInHierarchy()) {
            // The fresh state counts as grounded, so a figure that becomes active in mid-air
            // starts its air count from zero.
            seen = Seen{};
            continue;
        }
        eng::Vec2 lo, hi;
        // A figure keeps its collider for the stage's life: found once, not every frame.
        eng::Ref<eng::Collider2D>& found = colliders_[i];
        if (!found || &found->gameObject() != &p->gameObject()) found = p->gameObject().getComponent<eng::Collider2D>();
        const eng::Collider2D* collider = found.get();
        if (!collider || !collider->worldBounds(lo, hi)) continue;
        const eng::Vec3 feet{0.5f * (lo.x + hi.x), lo.y, 0.0f};
        const eng::Vec3 middle{feet.x, 0.5f * (lo.y + hi.y), 0.0f};
        // airFrames still holds the count up to the last frame here: at the default 8, seven
        // frames in the air leave no dust.
        if (p->isGround && !seen.ground && seen.airFrames >= airFramesForDust) burst(dust.get(), feet, fullBursts_[0]);
        if (p->isSDash && !seen.superDash) burst(sparkle.get(), middle, fullBursts_[1]);
        // A heart taken: the run's hearts went up by one while this figure plays.
        if (hp_ >= 0 && hp == hp_ + 1 && !healed) {
            healed = true;
            healAt = middle;
        }
        if (p->isSDash) {
            streaking = true;
            streakAt = {lo.x, middle.y, 0.0f};
        }
        seen.airFrames = p->isGround ? 0 : seen.airFrames + 1;
        seen.ground = p->isGround;
        seen.superDash = p->isSDash;
    }
    // Stored after the loop, so each figure is compared with the same earlier count.
    hp_ = hp;
    if (healed) burst(sparkle.get(), healAt, fullBursts_[1]);
    eng::ParticleEffect* s = streak.get();
    if (!s) return;
    const bool wanted = streaking && allowedShare() > 0.0f;
    if (wanted) s->gameObject().setPosition(streakAt);
    if (wanted && !s->isPlaying()) {
        // The rate is set only as the streak starts, so a change between the full share and a
        // third shows from the next streak on.
        s->emissionRate = fullRate_ * allowedShare();
        s->play();
    }
    if (!wanted && s->isPlaying()) s->stop();
}

}  // namespace game
