// The fixed frame times a run may use, one rule for every way a run is set up (the command
// line, a recorded replay).
#pragma once

namespace eng {

// Below a millisecond a frame barely moves the clock (and a tiny value becomes 0 or a
// denormal as a float), so runs bound by time would never end; a frame longer than a
// second is no frame the game is tuned for.
constexpr double kMinFrameTime = 1.0 / 1000.0;
constexpr double kMaxFrameTime = 1.0;

// False for NaN too.
constexpr bool frameTimeAllowed(double seconds) { return seconds >= kMinFrameTime && seconds <= kMaxFrameTime; }

}  // namespace eng
