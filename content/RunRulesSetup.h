// The measures of the run rules (game/RunInvariants) taken from the stages' layout and
// the figures' tuning, so the checks follow the content when it changes.
#pragma once

#include "game/extras/RunInvariants.h"

namespace content {

game::RunRules runRules();

}  // namespace content
