// Settings that come from the command line or the environment rather than from play:
// developer switches and the ad network's configuration.
#pragma once

#include <string>

namespace content {

struct DevOptions {
    bool unlockAll = false;            // --unlock-all: menu opens AllUnLock's set at start
    std::string adUnitId;              // --ad-unit or POLYRUN_AD_UNIT; empty: the documented test unit
    std::string adFill = "fill";       // --ad-fill fill|nofill|fail (simulated ad network)
    float adLoadDelay = 1.0f;          // seconds the simulated network takes to load
    float adLength = 5.0f;             // seconds of the simulated advertisement before the reward
    bool headless = false;
    // A window's sounds are read once its first picture is shown (readWaitingSounds): the
    // players wait in silence for a few frames, the first picture does not wait for them.
    bool soundsAfterFirstPicture = false;
};

DevOptions& devOptions();

}  // namespace content
