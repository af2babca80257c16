// The world's speed from its causes.
#include "game/run/RunSpeed.h"

#include "game/run/Stages.h"

namespace game {

void RunSpeed::start(int sceneIndex) {
    base_ = sceneIndex == kRandomStage ? 1.5f : 1.0f;
    superDashShares_ = 0;
    stopped_ = false;
}

void RunSpeed::superDashEnds() {
    // An end that arrives with no share counted is ignored, so the speed cannot fall below the
    // base.
    if (superDashShares_ > 0) --superDashShares_;
}

float RunSpeed::value() const {
    if (stopped_) return 0.0f;
    // Shares add up: base 1.5 with two shares gives 1.5 + 3.0 * 2 = 7.5.
    return base_ + kSuperDashBoost * static_cast<float>(superDashShares_);
}

}  // namespace game
