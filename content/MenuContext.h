// What the menu scene builder hands to the parts that add to the main menu.
#pragma once

#include <array>

#include "engine/core/Engine.h"
#include "engine/ui/Ui.h"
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
// The entries of the practice panel and the statistics page, made with the menu's
// controls; the panels themselves are made over everything else.
struct MenuRecordEntries {
    eng::UiButton* stats = nullptr;
    eng::UiButton* practice = nullptr;
};
MenuRecordEntries buildMenuRecordEntries(MenuContext& menu);
void buildMenuRecordPanels(MenuContext& menu, const MenuRecordEntries& entries);

}  // namespace content
