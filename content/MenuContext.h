// What the menu scene builder hands to the parts that add to the main menu.
#pragma once

#include <array>

#include "engine/core/Engine.h"
#include "game/run/Stages.h"

namespace content {

struct MenuContext {
    eng::Engine& engine;
    eng::GameObject* camera = nullptr;
    eng::GameObject* canvas = nullptr;                  // the menu canvas root
    std::array<eng::GameObject*, game::kStageCount> stageButtons{};     // stage 1..7 buttons (index = stage - 1)
};

// Title caption, locks and unlock display, colour customisation, ranking board,
// reset control, dialogue line, screen fitting.
void buildMenuExtras(MenuContext& menu);

}  // namespace content
