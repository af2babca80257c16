// GravityObstacle: sets the gravity flag every frame, clears it and raises the event when off.
#include "game/obstacles/GravityObstacle.h"

#include "game/run/GameManager.h"

namespace game {

void GravityObstacle::onFrame() {
    if (GameManager* g = GameManager::instance.get()) g->isgrEvent = true;
}

void GravityObstacle::onDisable() {
    if (GameManager* g = GameManager::instance.get()) {
        g->isgrEvent = false;
        g->gravityEvent.raise();
    }
}

}  // namespace game
