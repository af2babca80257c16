// Remembering what a figure died of.
#include "game/extras/DeathCause.h"

#include "engine/core/GameObject.h"
#include "game/run/Tag.h"

namespace game {

void DeathCause::onCollisionBegin(eng::GameObject& other) {
    if (tagOf(other) == Tag::Die) lastDeadly_ = other.name;
}

}  // namespace game
