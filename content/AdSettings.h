// The rewarded ad settings: which ad unit the game asks for and which network serves it.
#pragma once

#include <string>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/SimulatedAdNetwork.h"

namespace content {

// A made-up test unit: the simulated network answers to any id, a real network would
// refuse it. Release builds pass their own with --ad-unit or POLYRUN_AD_UNIT.
inline constexpr const char* kDefaultAdUnitId = "test-rewarded-0000";

// --ad-unit (devOptions().adUnitId), else $POLYRUN_AD_UNIT, else kDefaultAdUnitId.
std::string adUnitId();

// The simulated network's settings from the developer options (--ad-fill, delays).
eng::SimulatedAdConfig simulatedAdConfig();

// The network in use: the one installed with eng::AdNetwork::setCurrent (a test's), or
// else the desktop's simulated network, made on first use with simulatedAdConfig().
eng::AdNetwork& adNetwork();

}  // namespace content
