// The leap-frogging row of background tiles.
#include "game/look/BackGroundManager.h"

#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"

namespace game {

void BackGroundManager::onStart() {
    gm = GameManager::instance;
    if (!backgroundPrefab) return;
    backgrounds.reserve(3);
    for (int i = 0; i < 3; ++i)
        backgrounds.push_back(&engine().instantiate(backgroundPrefab, nullptr, eng::Vec3(backgroundWidth * i, 0, 0)));
}

void BackGroundManager::onFrame() {
    if (!gm || backgrounds.empty()) return;
    const float step = gm->worldSpeed * engine().deltaTime();
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        eng::GameObject* tile = backgrounds[i].get();
        if (!tile) continue;
        eng::Vec3 p = tile->position();
        p.x -= step;
        tile->setPosition(p);
        if (p.x > -backgroundWidth) continue;
        // Behind the last tile, which has not moved yet this frame; then it becomes the
        // last one and the pass ends, so the spacing stays exact.
        eng::GameObject* last = backgrounds.back().get();
        float lastX = last ? last->position().x : p.x;
        tile->setPosition(eng::Vec3(lastX + backgroundWidth, p.y, p.z));
        eng::Ref<eng::GameObject> moved = backgrounds[i];
        backgrounds.erase(backgrounds.begin() + static_cast<long>(i));
        backgrounds.push_back(moved);
        break;
    }
}

}  // namespace game
