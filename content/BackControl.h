// The one "back" control: the phone's back button, and Escape on the desktop. It does
// what the screen in front of the player asks: the panel on top closes, a running stage
// pauses, the pause panel resumes, the bare menu quits (saving first). On the game-over
// panel and while a continue is on its way it is not available at all, so it does nothing
// there (and Escape falls through to what it pressed before, closing the advertisement).
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace content {

// Registers "back" for the main menu's canvas / a stage's HUD canvas.
void addMenuBackControl(eng::Engine& e, eng::GameObject& canvas);
void addStageBackControl(eng::Engine& e, eng::GameObject& canvas);

}  // namespace content
