// The kind of run under way, and the practice level's checks.
#include "game/extras/RunMode.h"

#include <nlohmann/json.hpp>

#include "game/extras/RunStats.h"
#include "game/run/Stages.h"

namespace game {

RunMode& RunMode::current() {
    static RunMode mode;
    return mode;
}

void RunMode::setNormal() {
    kind = RunKind::Normal;
    practiceLevel = 1;
}

bool RunMode::stageOpen(int stage, int progress) { return stage == kFirstStage || (isStage(stage) && progress >= stage); }

bool RunMode::setPractice(int stage, int level, int progress, std::string* why) {
    auto refuse = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!isStage(stage)) return refuse("practice needs a stage (1 to 7)");
    if (!stageOpen(stage, progress)) return refuse("stage " + std::to_string(stage) + " is not open yet");
    const int reached = RunStats::current().stage(stage).bestLevel;
    if (level < 1 || level > reached)
        return refuse("level " + std::to_string(level) + " has not been reached on stage " + std::to_string(stage) +
                      (reached > 0 ? " (practice goes up to level " + std::to_string(reached) + ")"
                                   : " (play it once first)"));
    kind = RunKind::Practice;
    practiceLevel = level;
    return true;
}

const char* RunMode::kindName(RunKind k) {
    switch (k) {
        case RunKind::Normal: return "normal";
        case RunKind::Practice: return "practice";
    }
    return "normal";
}

void RunMode::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["RunMode"];
    o["mode"] = kindName(kind);
    if (practice()) o["practiceLevel"] = practiceLevel;
}

}  // namespace game
