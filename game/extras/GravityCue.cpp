// GravityCue: follows the gravity flag; the renderers are taken once at start.
#include "game/extras/GravityCue.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"

namespace game {

// Collects the sprite renderers and their starting alphas once, then hides the visual. After that,
// frames show it only while the run manager's flag is set, scaling those stored alphas by a sine
// pulse.
void GravityCue::onStart() {
    gm = GameManager::instance;
    if (eng::GameObject* v = visual.get()) {
        v->getComponentsInChildren(renderers_);
        for (eng::SpriteRenderer* r : renderers_) baseAlpha_.push_back(r->color.a);
        v->setActive(false);
    }
}

void GravityCue::onFrame() {
    GameManager* g = gm.get();
    eng::GameObject* v = visual.get();
    if (!g || !v) return;
    bool on = g->isgrEvent;
    if (v->activeSelf() != on) v->setActive(on);
    if (!on) return;
    phase_ += engine().deltaTime() * pulseSpeed;
    if (phase_ > 6.2831853f) phase_ -= 6.2831853f;
    // Swings between 0.4 and 1.0, so the glow peaks at its starting alpha.
    float k = 0.7f + 0.3f * std::sin(phase_);
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->color.a = baseAlpha_[i] * k;
}

}  // namespace game
