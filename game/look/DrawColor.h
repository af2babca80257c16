// One trail segment: grows to the left while the figure runs, and once released slides
// to the left edge and goes back to the pool.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

namespace game {

class GameManager;

class DrawColor : public eng::Component {
public:
    const char* className() const override { return "DrawColor"; }

    bool noDraw = false;
    eng::Ref<eng::SpriteRenderer> _color;

    void onEnable() override;
    void onPhysicsStep() override;

private:
    eng::Routine SizeUp();

    eng::Vec2 firstScale{1.0f, 1.0f};
    eng::Vec2 targetScale{12.0f, 1.0f};
    eng::Vec3 targetPos{-10.0f, -1.45f, 0.0f};
    float scaleSpeed = 4.0f;
    float temp = 3.5f;
    eng::Ref<GameManager> gm;
};

}  // namespace game
