// The default keyboard and gamepad bindings of the desktop build.
#pragma once

#include "engine/platform/Controls.h"

namespace content {

// Binds keys and pad buttons to the game's named controls. A key bound to several
// controls presses the first one that is available at that moment, so one Escape key
// serves as pause, resume, closing the advertisement and cancelling a dialogue.
void bindDefaultControls(eng::Controls& controls);

}  // namespace content
