// A run's vibrations, from the changes of its state between two frames.
#include "game/extras/HapticCues.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/extras/GameSettings.h"
#include "game/extras/SettingsStore.h"
#include "game/player/PlayerController.h"
#include "game/run/GameManager.h"

namespace game {

void HapticCues::onStart() {
    gm_ = GameManager::instance;
    if (GameManager* g = gm_.get()) lastHp_ = g->hp;
    lastSmashes_ = PlayerController::smashesMade;
    lastHearts_ = PlayerController::heartsTaken;
}

void HapticCues::play(HapticCue cue) const {
    // The attract mode's demonstration is watched, not played: it shakes nobody's hand.
    if (SettingsStore::writesSuspended) return;
    const int strength = SettingsStore::current().values().haptics;
    if (strength != kHapticsLow && strength != kHapticsHigh) return;
    eng::Haptics::vibrate(patterns[static_cast<size_t>(cue)][strength == kHapticsHigh ? 1 : 0]);
}

void HapticCues::onFrame() {
    GameManager* g = gm_.get();
    if (!g) return;

    // One cue a frame at most, the strongest news first: the pattern in play would cut
    // short the one before it anyway.
    const bool hit = g->hp < lastHp_;
    const bool smash = PlayerController::smashesMade > lastSmashes_;
    const bool heart = PlayerController::heartsTaken > lastHearts_;
    lastHp_ = g->hp;
    lastSmashes_ = PlayerController::smashesMade;
    lastHearts_ = PlayerController::heartsTaken;

    const bool superDashing = std::any_of(figures.begin(), figures.end(), [](const eng::Ref<PlayerController>& p) {
        return p && p->isSDash;
    });
    const bool superDashStart = superDashing && !superDashing_;
    superDashing_ = superDashing;

    // The pulse follows play time: none while paused, one at once when the ground starts.
    bool pulse = false;
    if (g->earthquakeActive) {
        if (!quaking_) quakeLeft_ = 0.0f;
        quakeLeft_ -= engine().deltaTime();
        if (quakeLeft_ <= 0.0f) {
            pulse = true;
            quakeLeft_ += quakePulseSeconds;
            quakeLeft_ = std::max(quakeLeft_, 0.0f);
        }
    }
    quaking_ = g->earthquakeActive;

    if (hit)
        play(HapticCue::Hit);
    else if (superDashStart)
        play(HapticCue::SuperDash);
    else if (smash)
        play(HapticCue::Smash);
    else if (heart)
        play(HapticCue::Heart);
    else if (pulse)
        play(HapticCue::Quake);
}

}  // namespace game
