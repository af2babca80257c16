// GravityCue: the world's sign that gravity is doubled: shows its glow band and arrows
// while the run manager's gravity flag is set, pulsing so it reads as a live state.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace game {

class GameManager;

class GravityCue : public eng::Component {
public:
    const char* className() const override { return "GravityCue"; }

    eng::Ref<eng::GameObject> visual;  // switched on and off with the flag
    float pulseSpeed = 4.0f;           // radians per second of the glow's pulse

    void onStart() override;
    void onFrame() override;

private:
    eng::Ref<GameManager> gm;
    std::vector<eng::SpriteRenderer*> renderers_;
    std::vector<float> baseAlpha_;
    float phase_ = 0.0f;
};

}  // namespace game
