// GameEvent: the frame stamp of its raises.
#include "game/run/GameEvent.h"

#include "engine/core/Engine.h"

namespace game {

void GameEvent::stamp() const {
    uint64_t frame = eng::Engine::exists() ? eng::Engine::current().frameCount() : 0;
    if (frame != lastFrame_) {
        lastFrame_ = frame;
        raisesInLastFrame_ = 0;
    }
    ++raisesInLastFrame_;
}

}  // namespace game
