// The built-in player's measures from the stages' layout (the runner's --autopilot and
// the menu's attract mode share them).
#pragma once

#include "game/extras/Autopilot.h"

namespace content {

game::AutopilotTuning autopilotTuning();

}  // namespace content
