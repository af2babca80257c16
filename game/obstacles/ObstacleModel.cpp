// ObstacleModel: the part's burst when it is knocked out or hidden, and the gravity duty.
#include "game/obstacles/ObstacleModel.h"

#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"
#include "game/sound/SoundManger.h"

namespace game {

void ObstacleModel::onStart() {
    gm = GameManager::instance;
    sm = SoundManger::instance;
}

void ObstacleModel::onFrame() {
    if (type == 1 && gm) gm->isgrEvent = true;
}

void ObstacleModel::onDisable() {
    if (eng::ParticleEffect* fx = _particle.get()) {
        if (type == 2) fx->gameObject().setPosition(gameObject().position());
        // An effect that is itself switched off (hidden with the same model) has nothing
        // to show; playing it would only leave a stale burst for its next activation.
        if (fx->gameObject().activeInHierarchy()) fx->play();
    }
    if (type == 1) {
        // A part hidden before its first frame still ends the event it stood for.
        GameManager* g = gm ? gm.get() : GameManager::instance.get();
        if (g) {
            g->isgrEvent = false;
            g->gravityEvent.raise();
        }
    }
}

}  // namespace game
