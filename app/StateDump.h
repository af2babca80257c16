// The end-of-run state dump: engine time and scene, every component's own state and the
// recent diagnostic log, as one JSON object.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class Engine;
}

namespace app {

// Walks every root object depth first (kept ones included, active or not) and lets each
// component add its member. Holds nothing that varies between identical runs. Without
// `withRecentLog` the last member, the recent diagnostic log, is left out (the trace
// carries its own).
nlohmann::ordered_json buildStateDump(const eng::Engine& engine, uint64_t seed, bool withRecentLog = true);
bool writeStateDump(const std::string& path, const nlohmann::ordered_json& dump, std::string& error);

}  // namespace app
