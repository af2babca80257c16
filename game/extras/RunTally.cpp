// Counting a stage run for the statistics.
#include "game/extras/RunTally.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "game/extras/RunMode.h"
#include "game/player/PlayerController.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/run/Stages.h"
#include "game/save/DataManager.h"

namespace game {

void RunTally::onCreate() {
    instance = this;
    // A phone may end a backgrounded app without another word: the time played so far
    // goes out first.
    eng::Ref<RunTally> self = this;
    eng::Application::addListener(this, [self](eng::AppEvent e) {
        if (e != eng::AppEvent::Background && e != eng::AppEvent::Minimised) return;
        if (RunTally* t = self.get()) t->Flush();
    });
}

void RunTally::onStart() {
    gm_ = GameManager::instance;
    GameManager* g = gm_.get();
    // The attract mode's runs are the game's, not the player's.
    counting_ = g && isStage(g->sceneIndex) && !RunStats::writesSuspended;
    stage_ = g ? g->sceneIndex : 0;
    practice_ = RunMode::current().practice();
    gameOversSeen_ = GameManager::gameOverCount;
    smashesAt_ = PlayerController::smashesMade;
    pickupsAt_ = PlayerController::pickupsTaken;
    if (DataManager* data = DataManager::instance.get(); data && g && isStage(g->sceneIndex))
        bestAtStart_ = data->saveData.bestScore[static_cast<size_t>(g->sceneIndex - 1)];
    if (LevelSystem* ls = levels.get()) level_ = ls->level;
    if (!counting_) {
        if (eng::UiLabel* l = attemptLine.get()) l->gameObject().setActive(false);
        return;
    }
    RunStats& stats = RunStats::current();
    if (practice_) {
        stats.practiceStarted(g->sceneIndex);
        lineText_ = practiceWord + std::to_string(RunMode::current().practiceLevel);
    } else {
        stats.runStarted(g->sceneIndex);
        lineText_ = attemptWord + std::to_string(stats.stage(g->sceneIndex).started);
    }
    if (eng::UiLabel* l = attemptLine.get()) l->setText(lineText_);
}

void RunTally::onFrame() {
    GameManager* g = gm_.get();
    if (!counting_ || !g) return;
    // Scaled time: a pause and a game over hold the clock as they hold the run.
    if (!g->playerDie) seconds_ += engine().deltaTime();
    if (LevelSystem* ls = levels.get(); ls && ls->level > level_) level_ = ls->level;
    if (g->continueCheck && !continued_) {
        continued_ = true;
        ++continues_;
    }
    if (GameManager::gameOverCount != gameOversSeen_) {
        gameOversSeen_ = GameManager::gameOverCount;
        OnGameOver();
    }
}

RunStats::Play RunTally::TakePlay() {
    RunStats::Play p;
    p.seconds = seconds_;
    p.level = level_;
    p.smashes = static_cast<int>(PlayerController::smashesMade - smashesAt_);
    p.pickups = static_cast<int>(PlayerController::pickupsTaken - pickupsAt_);
    p.continues = continues_;
    seconds_ = 0.0;
    smashesAt_ = PlayerController::smashesMade;
    pickupsAt_ = PlayerController::pickupsTaken;
    continues_ = 0;
    if (practice_) {
        // A practice run tells only how long it lasted and how far it got.
        p.smashes = p.pickups = p.continues = 0;
    }
    return p;
}

void RunTally::OnGameOver() {
    GameManager* g = gm_.get();
    RunStats::Play play = TakePlay();
    if (practice_) {
        RunStats::current().addPlay(g->sceneIndex, play);
        return;
    }
    RunStats::Ending end;
    end.firstOfRun = !finished_;
    finished_ = true;
    // The game over has recorded the score before this frame's tally runs.
    if (DataManager* data = DataManager::instance.get()) {
        float best = data->saveData.bestScore[static_cast<size_t>(g->sceneIndex - 1)];
        end.newBest = best > bestAtStart_;
        bestAtStart_ = best;
    }
    if (g->directDie) {
        const size_t i = static_cast<size_t>(g->modelIndex);
        const DeathCause* cause = i < figures.size() ? figures[i].get() : nullptr;
        std::string_view part = cause ? std::string_view(cause->lastDeadly()) : std::string_view();
        end.death = part == holePart ? RunStats::Death::Hole : RunStats::Death::Part;
        end.part = part;
    } else {
        end.death = RunStats::Death::Hearts;
    }
    RunStats::current().runEnded(g->sceneIndex, end, play);
}

void RunTally::Flush() {
    // The run manager may be gone already: the stage is unloading.
    if (counting_) RunStats::current().addPlay(stage_, TakePlay());
}

// Leaving the stage reports the rest of the run; the engine's own teardown does not, since
// by then the data folder may be gone (the runner reports before it quits).
void RunTally::onDestroy() {
    if (engine().unloadingScene()) Flush();
    if (instance.get() == this) instance.reset();
}

void RunTally::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["RunTally"];
    o["counting"] = counting_;
    o["line"] = counting_ ? lineText_ : std::string();
    o["seconds"] = seconds_;
    o["level"] = level_;
}

}  // namespace game
