// Registers the game's scenes with the engine: 0 the main menu, 1..6 the fixed stages,
// 7 the random stage.
#pragma once

#include "engine/core/Engine.h"

namespace content {

void registerScenes(eng::Engine& engine);

// Scene names, by scene index.
const char* sceneName(int index);

}  // namespace content
