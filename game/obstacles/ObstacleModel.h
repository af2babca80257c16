// ObstacleModel: sits on an obstacle part. Plays the part's particle effect when the part
// goes inactive; a gravity part (type 1) keeps the gravity event alive while it is active.
#pragma once

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class GameManager;
class SoundManger;

class ObstacleModel : public eng::Component {
public:
    const char* className() const override { return "ObstacleModel"; }

    int type = 0;  // 1 gravity part, 2 effect moved onto the part before playing, else plain
    eng::Ref<eng::ParticleEffect> _particle;

    void onStart() override;
    void onFrame() override;
    void onDisable() override;

private:
    eng::Ref<GameManager> gm;
    eng::Ref<SoundManger> sm;
};

}  // namespace game
