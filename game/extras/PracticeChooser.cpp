// The practice panel's choice of stage and level.
#include "game/extras/PracticeChooser.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunStats.h"
#include "game/save/DataManager.h"

namespace game {

// Fills the practice panel from the saved unlock progress and the recorded best levels, and turns
// a chosen level into a scene load. Both paths take their progress from here, and without a data
// manager it counts as 0.
int PracticeChooser::progress() {
    const DataManager* data = DataManager::instance.get();
    return data ? data->saveData.gameProgress : 0;
}

void PracticeChooser::onEnable() {
    const int p = progress();
    const RunStats& stats = RunStats::current();
    for (int stage = 1; stage <= 7; ++stage) {
        const size_t i = static_cast<size_t>(stage - 1);
        const bool open = RunMode::stageOpen(stage, p);
        // A closed stage counts as level 0, which hides its buttons and brings up the note; an
        // open one with best level 3 shows buttons 1 to 3.
        const int reached = open ? stats.stage(stage).bestLevel : 0;
        for (int level = 1; level <= 5; ++level)
            if (eng::GameObject* b = levelButtons[i][static_cast<size_t>(level - 1)].get()) b->setActive(level <= reached);
        if (eng::UiLabel* note = notes[i].get()) {
            note->gameObject().setActive(reached == 0);
            note->setText(open ? unplayedNote : lockedNote);
        }
    }
}

void PracticeChooser::Practise(int stage, int level) {
    std::string why;
    if (!RunMode::current().setPractice(stage, level, progress(), &why)) {
        eng::Log::warn("Practice refused: " + why + ".");
        return;
    }
    // Set before the load so the practice does not inherit the scale in force here.
    engine().setTimeScale(1.0f);
    engine().loadScene(stage);
}

}  // namespace game
