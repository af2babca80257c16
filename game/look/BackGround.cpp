// Texture scrolling of the background surface.
#include "game/look/BackGround.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/run/GameManager.h"

namespace game {

void BackGround::onStart() {
    gm = GameManager::instance;
    // Every renderer holds its own material, so scrolling one never moves another.
    renderer_ = gameObject().getComponent<eng::SpriteRenderer>();
    material = renderer_ ? &renderer_->material : nullptr;
    if (!material) eng::Log::warn("BackGround on '" + gameObject().name + "' has no SpriteRenderer");
}

void BackGround::onFrame() {
    if (!gm || !renderer_) return;
    eng::Vec2 offset = material->textureOffset;
    offset.x = offset.x + bgspeed * gm->worldSpeed * engine().deltaTime();
    material->textureOffset = offset;
}

}  // namespace game
