// Showing a challenge's target, and when it is beaten.
#include "game/extras/ChallengeTarget.h"

#include "engine/core/GameObject.h"
#include "game/extras/RunMode.h"
#include "game/run/GameManager.h"

namespace game {

void ChallengeTarget::onStart() {
    const RunMode& mode = RunMode::current();
    gameObject().setActive(mode.target.has_value());
    if (!mode.target) return;
    target_ = *mode.target;
    if (eng::UiLabel* t = text.get()) t->setText("Target: " + std::to_string(target_));
}

void ChallengeTarget::onFrame() {
    const GameManager* gm = GameManager::instance.get();
    if (beaten_ || !gm || gm->gameScore <= static_cast<float>(target_)) return;
    beaten_ = true;  // said once: the text stays for the rest of the run
    if (eng::UiLabel* t = text.get()) t->setText(beatenText);
}

}  // namespace game
