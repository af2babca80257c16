// RunMode: what kind of run the next stage load begins, and the one on the field.
//
// - An ordinary run is the game as it always was.
// - A practice run starts at a level the player has reached before and leaves no trace in
//   the save, the unlocks or the best replays.
// - A daily run is the random stage's rules on a course drawn from the date (the same for
//   everyone on that day); its results go to the day's own record, never the save file.
// - A challenge is an ordinary run of its stage (saved as always) on a friend's course,
//   with their score as the target and, from a shared replay, their run as a second ghost.
//   A challenge on a daily course is a daily run of that day.
//
// The mode holds across a retry (a quick restart stays on the same level or course) and
// goes back to ordinary when another scene loads (the menu).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/extras/CalendarDate.h"
#include "game/extras/Replay.h"

namespace game {

enum class RunKind { Normal, Practice, Daily, Challenge };

// The generator's state every daily run of `date` starts from.
uint64_t dailyCourseState(CalendarDate date);

class RunMode {
public:
    static RunMode& current();

    RunKind kind = RunKind::Normal;
    int stage = 0;          // the stage the mode belongs to (practice, daily, challenge)
    int practiceLevel = 1;  // the level a practice run starts at (1 to 5)
    std::optional<CalendarDate> daily;  // the day whose course this is
    // Every load of `stage` (a retry too) starts the generator here: the same course again.
    bool fixedCourse = false;
    uint64_t courseState = 0;
    std::optional<int> target;       // a challenge's score to beat
    std::vector<GhostSample> ghost;  // a shared replay's run, raced beside the player

    // Whether the run may touch the save file, the unlocks and the best replays.
    bool keepsRecords() const { return kind == RunKind::Normal || (kind == RunKind::Challenge && !daily); }
    bool practice() const { return kind == RunKind::Practice; }

    void setNormal();
    // Practice on `stage` from `level`: refused (false, with the reason in `why`) unless the
    // stage is open at `progress` and the statistics have seen that level on it.
    bool setPractice(int stage, int level, int progress, std::string* why = nullptr);
    // Whether `stage` is open at unlock level `progress`: stage 1 always, stage n from
    // progress n, the random stage from the top level.
    static bool stageOpen(int stage, int progress);

    // The day's run of `date` (read once, when the run starts: a run over midnight stays
    // on its day).
    static void startDaily(CalendarDate date);
    static void startChallenge(int stage, std::optional<CalendarDate> daily, uint64_t courseState, int target,
                               std::vector<GhostSample> ghost = {});
    // As a scene is about to be built: another scene than the mode's stage ends the mode;
    // the mode's stage starts from its fixed course.
    static void enterScene(int sceneIndex);
    // The generator's state this load of the stage began from, given the engine's note of it.
    uint64_t stateAtLoad(uint64_t engineState) const { return fixedCourse ? courseState : engineState; }

    static const char* kindName(RunKind kind);
    void dumpState(nlohmann::ordered_json& root) const;
};

}  // namespace game
