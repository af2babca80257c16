// Item: a pickup (heart or super-dash item) that drifts left on frame time and is destroyed
// at the left edge; the player collects it by contact.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Item : public eng::Component {
public:
    const char* className() const override { return "Item"; }

    void onStart() override;
    void onFrame() override;
    void onEnable() override;
    void onDisable() override;

    // The pickups on the field now (state dumps and tests).
    static const std::vector<Item*>& live();

    eng::Vec3 targetPos{};
    float speed = 3.0f;
};

}  // namespace game
