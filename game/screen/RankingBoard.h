// The ranking panel: the best score of every stage, read each time it is shown.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class RankingBoard : public eng::Component {
public:
    const char* className() const override { return "RankingBoard"; }
    // Entry i: the stage with scene index i + 1 (6: the random stage).
    std::array<eng::Ref<eng::UiLabel>, 7> rankText{};

    void onEnable() override;

    // The text of one entry: the whole score, or " -- " for a stage never scored.
    static std::string ScoreText(float bestScore);
};

}  // namespace game
