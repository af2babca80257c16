// Trail segment growth (every frame) and slide back to the pool (every physics step).
#include "game/look/DrawColor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"

namespace game {

void DrawColor::onEnable() {
    gm = GameManager::instance;
    startRoutine(SizeUp());
}

eng::Routine DrawColor::SizeUp() {
    for (;;) {
        eng::GameObject& self = gameObject();
        eng::Vec3 s = self.localScale();
        if (!(s.x < targetScale.x) || !gm) co_return;
        // Grows with the world, so a stopped world (heart death) freezes the stripe too.
        s.x += (temp + scaleSpeed) * gm->worldSpeed * engine().deltaTime();
        self.setLocalScale(s);
        co_await eng::nextFrame;
    }
}

void DrawColor::onPhysicsStep() {
    if (!noDraw) return;
    stopAllRoutines();
    eng::GameObject& self = gameObject();
    float speed = gm ? gm->worldSpeed : 0.0f;
    eng::Vec3 p = self.position();
    eng::Vec2 next = eng::moveTowards(p.xy(), targetPos.xy(), speed * scaleSpeed * engine().deltaTime());
    self.setPosition({next.x, next.y, 0.0f});
    if (eng::reached(self.position(), targetPos)) {
        noDraw = false;
        self.setLocalScale({firstScale.x, firstScale.y, 0.0f});
        self.setActive(false);
    }
}

}  // namespace game
