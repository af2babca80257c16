// Ad unit and network selection from the developer options and the environment.
#include "content/AdSettings.h"

#include <cstdlib>
#include <memory>

#include "content/DevOptions.h"
#include "engine/core/Log.h"

namespace content {

// An environment variable that is set but empty counts as unset, because *env is then the
// terminating zero, and the default id is used.
std::string adUnitId() {
    if (!devOptions().adUnitId.empty()) return devOptions().adUnitId;
    if (const char* env = std::getenv("POLYRUN_AD_UNIT"); env && *env) return env;
    return kDefaultAdUnitId;
}

eng::SimulatedAdConfig simulatedAdConfig() {
    eng::SimulatedAdConfig cfg;
    bool ok = true;
    cfg.fill = eng::parseAdFill(devOptions().adFill, &ok);
    if (!ok) eng::Log::warn("Unknown ad fill setting '" + devOptions().adFill + "', using fill");
    cfg.loadDelay = devOptions().adLoadDelay;
    cfg.adLength = devOptions().adLength;
    return cfg;
}

// The static pointer owns the simulated network and setCurrent gets only its address. Its settings
// are read once, when it is built, so later changes to the developer options don't reach it.
eng::AdNetwork& adNetwork() {
    if (eng::AdNetwork* n = eng::AdNetwork::current()) return *n;
    static std::unique_ptr<eng::SimulatedAdNetwork> simulated;
    if (!simulated) simulated = std::make_unique<eng::SimulatedAdNetwork>(simulatedAdConfig());
    eng::AdNetwork::setCurrent(simulated.get());
    return *simulated;
}

}  // namespace content
