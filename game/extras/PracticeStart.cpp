// A practice run's start at its level.
#include "game/extras/PracticeStart.h"

#include "game/extras/RunMode.h"
#include "game/run/LevelSystem.h"

namespace game {

void PracticeStart::onStart() {
    const RunMode& mode = RunMode::current();
    if (LevelSystem* ls = levels.get(); ls && mode.practice()) ls->SkipToLevel(mode.practiceLevel);
}

}  // namespace game
