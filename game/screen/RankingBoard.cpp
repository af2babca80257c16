// Filling the ranking panel from the save record.
#include "game/screen/RankingBoard.h"

#include <cmath>
#include <cstdio>

#include "game/save/DataManager.h"

namespace game {

std::string RankingBoard::ScoreText(float bestScore) {
    if (bestScore == 0.0f) return " -- ";
    // Stored scores are whole numbers; print them without a fraction.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::trunc(bestScore)));
    return buf;
}

void RankingBoard::onEnable() {
    if (!DataManager::instance) return;
    const auto& best = DataManager::instance->saveData.bestScore;
    for (size_t i = 0; i < rankText.size() && i < best.size(); ++i)
        if (rankText[i]) rankText[i]->setText(ScoreText(best[i]));
}

}  // namespace game
