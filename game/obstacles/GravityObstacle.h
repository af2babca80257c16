// GravityObstacle: the gravity-part duty alone: keeps the gravity flag set while active and
// ends the gravity event when it goes inactive.
#pragma once

#include "engine/core/Component.h"

namespace game {

class GravityObstacle : public eng::Component {
public:
    const char* className() const override { return "GravityObstacle"; }
    void onFrame() override;
    void onDisable() override;
};

}  // namespace game
