// The game-over panel's cause and next-unlock lines.
#include "game/extras/GameOverWords.h"

#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"
#include "game/save/DataManager.h"

namespace game {

// Fills two game-over labels once each time pending_ is set; onFrame clears it before doing the
// work. causeText picks words from the run's state and the current figure's DeathCause, while
// nextUnlockText builds a sentence from the save, and an empty one hides its label.
std::string GameOverWords::causeText() const {
    const GameManager* g = gm.get();
    if (!g || !g->directDie) return outOfHearts;
    // A negative modelIndex becomes a huge size_t, fails the range check and ends in
    // unknownDeadly.
    const size_t i = static_cast<size_t>(g->modelIndex);
    const DeathCause* cause = i < figures.size() ? figures[i].get() : nullptr;
    if (cause)
        for (const auto& [name, words] : deadlyParts)
            if (name == cause->lastDeadly()) return words;
    return unknownDeadly;
}

std::string GameOverWords::nextUnlockText() const {
    const DataManager* store = DataManager::instance.get();
    const GameManager* g = gm.get();
    if (!store || !g) return {};
    auto next = DataManager::nextUnlock(store->saveData);
    if (!next) return {};
    std::string text = std::to_string(next->points) + (next->points == 1 ? " more point" : " more points");
    // The stage is named only when it differs from the one being played.
    if (next->stage != g->sceneIndex) text += " on " + stageNames[static_cast<size_t>(next->stage)];
    return text + " to open " + opens[static_cast<size_t>(next->progress)];
}

void GameOverWords::onFrame() {
    if (!pending_) return;
    pending_ = false;
    if (eng::UiLabel* l = causeLine.get()) l->setText(causeText());
    if (eng::UiLabel* l = nextLine.get()) {
        std::string next = nextUnlockText();
        l->gameObject().setActive(!next.empty());
        l->setText(next);
    }
}

}  // namespace game
