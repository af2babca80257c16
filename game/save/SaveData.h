// The player's persistent record: best scores, shape colours, unlock level, notice flags.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace game {

struct SaveData {
    std::array<float, 7> bestScore{};  // index = scene index - 1
    std::array<eng::Color, 3> colors{eng::Color::white(), eng::Color::white(), eng::Color::white()};
    int gameProgress = 0;
    std::array<bool, 7> unlockeds{};
};

}  // namespace game
