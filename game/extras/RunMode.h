// RunMode: what kind of run the next stage load begins, and the one on the field. An
// ordinary run is the game as it always was; a practice run starts at a level the player
// has reached before and leaves no trace in the save, the unlocks or the best replays.
// The mode holds across a retry (a quick restart stays on the same level) and goes back to
// ordinary in the menu.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace game {

enum class RunKind { Normal, Practice };

class RunMode {
public:
    static RunMode& current();

    RunKind kind = RunKind::Normal;
    int practiceLevel = 1;  // the level a practice run starts at (1 to 5)

    // Whether the run may touch the save file, the unlocks and the best replays.
    bool keepsRecords() const { return kind == RunKind::Normal; }
    bool practice() const { return kind == RunKind::Practice; }

    void setNormal();
    // Practice on `stage` from `level`: refused (false, with the reason in `why`) unless the
    // stage is open at `progress` and the statistics have seen that level on it.
    bool setPractice(int stage, int level, int progress, std::string* why = nullptr);
    // Whether `stage` is open at unlock level `progress`: stage 1 always, stage n from
    // progress n, the random stage from the top level.
    static bool stageOpen(int stage, int progress);

    static const char* kindName(RunKind kind);
    void dumpState(nlohmann::ordered_json& root) const;
};

}  // namespace game
