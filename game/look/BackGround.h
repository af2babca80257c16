// The scrolling background surface: shifts its material's texture offset with the
// world speed every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace game {

class GameManager;

class BackGround : public eng::Component {
public:
    const char* className() const override { return "BackGround"; }

    eng::Material* material = nullptr;  // this object's own material (its renderer's)
    float bgspeed = 0.15f;              // texture offset units per unit of world speed per second

    void onStart() override;
    void onFrame() override;

private:
    eng::Ref<GameManager> gm;
    eng::Ref<eng::SpriteRenderer> renderer_;
};

}  // namespace game
