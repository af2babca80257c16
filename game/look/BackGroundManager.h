// Three background tiles side by side that scroll left with the world speed and
// leap-frog: a tile that has left on the left is put back behind the rightmost one.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {

class GameManager;

class BackGroundManager : public eng::Component {
public:
    const char* className() const override { return "BackGroundManager"; }

    eng::ObjectTemplate backgroundPrefab;                // one tile
    float backgroundWidth = 20.0f;                       // tile spacing and wrap threshold, world units
    std::vector<eng::Ref<eng::GameObject>> backgrounds;  // left to right

    void onStart() override;
    void onFrame() override;

private:
    eng::Ref<GameManager> gm;
};

}  // namespace game
