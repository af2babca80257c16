// The runner: sets the game up from the options and drives the frame loop, in a window
// or headless, until a stop condition is met.
#pragma once

#include "app/Options.h"

namespace app {

// Returns the process exit code: 0 done, 1 no display, font or unwritable output,
// 2 bad arguments or input file, 3 a run rule broke (--check-invariants).
int run(const Options& options);

}  // namespace app
