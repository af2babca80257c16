// RunTally: the stage's bookkeeper for the statistics. It reads the run as the HUD does
// (the run manager's state, the level, the figures' last deadly part) and reports to
// RunStats at the run's start, at every game over and when the stage is left, so that a
// steady frame only adds to a few numbers. It also writes the HUD's attempt line.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "game/extras/DeathCause.h"
#include "game/extras/RunStats.h"

namespace game {

class GameManager;
class LevelSystem;

class RunTally : public eng::Component {
public:
    const char* className() const override { return "RunTally"; }
    // After the run manager and the level system have set the run up.
    int startOrder() const override { return 50; }
    inline static eng::Ref<RunTally> instance;

    // Scene references (the stage builder sets them).
    eng::Ref<LevelSystem> levels;
    std::array<eng::Ref<DeathCause>, 3> figures{};  // by shape index
    eng::Ref<eng::UiLabel> attemptLine;
    // The deadly part at the bottom of a hole: a death on it is a fall into the hole.
    std::string holePart = "PitFloor";
    std::string attemptWord = "Attempt ";
    std::string practiceWord = "Practice \u00b7 level ";

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;
    void dumpState(nlohmann::ordered_json& root) const override;

    // Hands the play not yet reported to the statistics (leaving the stage, quitting, the
    // app going to the background).
    void Flush();

private:
    RunStats::Play TakePlay();
    void OnGameOver();

    eng::Ref<GameManager> gm_;
    bool counting_ = false;  // a stage run of the player's own (not the attract mode's)
    int stage_ = 0;
    bool practice_ = false;
    bool finished_ = false;  // the run has had its first game over
    bool continued_ = false;
    int gameOversSeen_ = 0;
    float bestAtStart_ = 0.0f;
    double seconds_ = 0.0;
    int level_ = 0;
    uint64_t smashesAt_ = 0;
    uint64_t pickupsAt_ = 0;
    int continues_ = 0;
    std::string lineText_;
};

}  // namespace game
