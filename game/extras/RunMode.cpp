// The kind of run under way, the practice level's checks and the day's course.
#include "game/extras/RunMode.h"

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/extras/RunStats.h"
#include "game/run/Stages.h"

namespace game {

// Holds the one run mode the game shares and sets the random course a run begins on. Starting a
// practice, daily or challenge run first clears the mode, then fills in what its kind needs. That
// must happen before the stage loads, because enterScene then either ends the mode for another
// scene or puts the generator at the stored course state.
uint64_t dailyCourseState(CalendarDate date) {
    // The day number through a fixed mixer (splitmix64's finaliser): neighbouring days get
    // unrelated courses, and every build and machine the same one.
    uint64_t z = static_cast<uint64_t>(date.dayNumber()) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return eng::Random::stateForSeed(z ^ (z >> 31));
}

RunMode& RunMode::current() {
    static RunMode mode;
    return mode;
}

// Assigning a fresh object resets each field at once, so no target, ghost or course state carries
// over from an earlier mode.
void RunMode::setNormal() { *this = RunMode{}; }

// Progress 3 opens stages 2 and 3 but not 4; the isStage test keeps high progress from opening an
// index that is no stage.
bool RunMode::stageOpen(int stage, int progress) { return stage == kFirstStage || (isStage(stage) && progress >= stage); }

bool RunMode::setPractice(int stage, int level, int progress, std::string* why) {
    auto refuse = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (!isStage(stage)) return refuse("practice needs a stage (1 to 7)");
    if (!stageOpen(stage, progress)) return refuse("stage " + std::to_string(stage) + " is not open yet");
    // A stage never played gives 0 here, so each level is refused; with 3 reached, levels 1 to 3
    // pass and 4 does not.
    const int reached = RunStats::current().stage(stage).bestLevel;
    if (level < 1 || level > reached)
        return refuse("level " + std::to_string(level) + " has not been reached on stage " + std::to_string(stage) +
                      (reached > 0 ? " (practice goes up to level " + std::to_string(reached) + ")"
                                   : " (play it once first)"));
    // Cleared only after the checks, so a refusal leaves the current mode as it was.
    setNormal();
    kind = RunKind::Practice;
    this->stage = stage;
    practiceLevel = level;
    return true;
}

void RunMode::startDaily(CalendarDate date) {
    RunMode& m = current();
    m.setNormal();
    m.kind = RunKind::Daily;
    m.stage = kRandomStage;
    m.daily = date;
    m.fixedCourse = true;
    m.courseState = dailyCourseState(date);
}

void RunMode::startChallenge(int stage, std::optional<CalendarDate> daily, uint64_t courseState, int target,
                             std::vector<GhostSample> ghost) {
    RunMode& m = current();
    m.setNormal();
    m.kind = RunKind::Challenge;
    // A date wins over the stage passed in: a daily course belongs to the random stage.
    m.stage = daily ? kRandomStage : stage;
    m.daily = daily;
    m.fixedCourse = true;
    m.courseState = courseState;
    m.target = target;
    m.ghost = std::move(ghost);
}

void RunMode::enterScene(int sceneIndex) {
    RunMode& m = current();
    if (m.kind == RunKind::Normal) return;
    // A retry loads the same index, so it gets past this test and keeps the mode.
    if (sceneIndex != m.stage) {
        m.setNormal();
        return;
    }
    if (m.fixedCourse) eng::Random::setState(m.courseState);
}

const char* RunMode::kindName(RunKind k) {
    switch (k) {
        case RunKind::Normal: return "normal";
        case RunKind::Practice: return "practice";
        case RunKind::Daily: return "daily";
        case RunKind::Challenge: return "challenge";
    }
    return "normal";
}

void RunMode::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["RunMode"];
    o["mode"] = kindName(kind);
    if (practice()) o["practiceLevel"] = practiceLevel;
    if (kind == RunKind::Daily || kind == RunKind::Challenge) {
        o["stage"] = stage;
        if (daily) o["date"] = daily->text();
        o["course"] = courseState;
        if (target) o["target"] = *target;
        o["challengeGhost"] = ghost.size();
    }
}

}  // namespace game
