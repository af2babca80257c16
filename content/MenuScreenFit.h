// Screen fitting for any scene (the menu and every stage): the camera keeps a centred
// 16:9 view, every canvas root fits the safe area at the 1920 x 1080 reference, and the
// developer control "set-resolution" lowers the rendering resolution. A new screen size
// (the engine's ScreenChanged) runs the same fitting again.
#pragma once

#include "engine/core/Engine.h"

namespace content {

// Call last in a scene's build, once every canvas of the scene exists.
void fitScreen(eng::Engine& engine, eng::GameObject* camera);

}  // namespace content
