// Opening a challenge from the menu.
#include "game/extras/ChallengeEntry.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ShareSheet.h"
#include "game/extras/Challenge.h"
#include "game/save/DataManager.h"

namespace game {

// Passes text from the share sheet or the clipboard to OpenText, which reads it as a challenge,
// checks its stage against the save, starts it and loads the stage. Refusals go through Say, and
// onFrame hides the message after messageSeconds. The share receiver is set in onEnable and
// cleared in onDisable.
void ChallengeEntry::onEnable() {
    eng::Ref<ChallengeEntry> self = this;
    eng::ShareSheet::setReceiver([self](const std::string& text) {
        if (self) self->OpenText(text);
    });
    Say("");
}

void ChallengeEntry::onDisable() { eng::ShareSheet::setReceiver({}); }

void ChallengeEntry::Say(const std::string& text) {
    // Each message restarts the timer, so a new one gets its full time.
    shownFor_ = 0.0f;
    eng::UiLabel* m = message.get();
    if (!m) return;
    m->setText(text);
    m->gameObject().setActive(!text.empty());
}

void ChallengeEntry::onFrame() {
    eng::UiLabel* m = message.get();
    if (!m || !m->gameObject().activeSelf()) return;
    // Unscaled time lets the message run out even while game time is stopped.
    shownFor_ += engine().unscaledDeltaTime();
    if (shownFor_ >= messageSeconds) Say("");
}

void ChallengeEntry::Open() {
    if (eng::ShareSheet::available()) {
        // The answer arrives through the receiver set in onEnable, so nothing is opened here.
        eng::ShareSheet::ask();
        return;
    }
    const std::string copied = eng::ShareSheet::clipboardText();
    if (copied.empty()) {
        Say("Copy a challenge code, or the path of a shared .replay file, then press Challenge.");
        return;
    }
    OpenText(copied);
}

bool ChallengeEntry::OpenText(const std::string& codeOrPath) {
    Challenge c;
    std::string why;
    if (!readChallenge(codeOrPath, c, why)) {
        Say(why);
        return false;
    }
    const DataManager* data = DataManager::instance.get();
    if (!data) return false;
    if (!challengeStageOpen(c, data->saveData, why)) {
        Say(why);
        return false;
    }
    startChallenge(c);
    engine().loadScene(c.stage);
    return true;
}

}  // namespace game
