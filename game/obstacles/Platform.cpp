// Platform: the slide home of the floor segment and the end of the hole trap.
#include "game/obstacles/Platform.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"

namespace game {

void Platform::onStart() {
    firstPos = gameObject().position();
    gm = GameManager::instance;
    if (eng::SpriteRenderer* r = gameObject().getComponent<eng::SpriteRenderer>()) mat = &r->material;
}

void Platform::onPhysicsStep() {
    GameManager* g = gm.get();
    if (!g) return;
    eng::Vec3 p = gameObject().position();
    if (!(p.x > firstPos.x)) return;  // at home, or riding with a hole group
    float d = g->worldSpeed * objSpeed * engine().deltaTime();
    eng::Vec2 n = eng::moveTowards(p.xy(), firstPos.xy(), d);
    gameObject().setPosition({n.x, n.y, 0.0f});
    if (n.x == firstPos.x) {
        g->holeTrapActive = false;
        if (eng::GameObject* h = g->hole.get()) h->setActive(false);
    }
}

void Platform::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["Platform"];
    eng::Vec3 p = gameObject().position();
    o["position"] = {p.x, p.y};
    o["home"] = {firstPos.x, firstPos.y};
    o["carried"] = gameObject().parent() != nullptr;  // riding with a hole group
    const GameManager* g = gm.get();
    const eng::GameObject* h = g ? g->hole.get() : nullptr;
    o["holeZoneActive"] = h && h->activeSelf();
}

}  // namespace game
