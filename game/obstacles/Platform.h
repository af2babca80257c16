// Platform: the floor segment that a hole group carries away. Once the group has put it
// back far to the right, it slides home and, on arrival, ends the hole trap.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace game {

class GameManager;

class Platform : public eng::Component {
public:
    const char* className() const override { return "Platform"; }

    eng::Vec3 firstPos{};
    float objSpeed = 3.0f;
    eng::Material* mat = nullptr;
    float bgspeed = 0.15f;

    void onStart() override;
    void onPhysicsStep() override;
    void dumpState(nlohmann::ordered_json& root) const override;

private:
    eng::Ref<GameManager> gm;
};

}  // namespace game
