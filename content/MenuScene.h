// The main menu scene (scene index 0): kept services, camera, canvas, the stage buttons,
// quit and mute buttons; the menu's other parts are added by buildMenuExtras.
#pragma once

#include "engine/core/Engine.h"

namespace content {

void buildMenuScene(eng::Engine& engine);

}  // namespace content
