// The rules every run of the game keeps, checked from outside after every frame: the
// figure stays in the field, the player can act again soon or the run ends, the score
// grows only by the level's rate and the smashes made, the world speed comes back after
// every super dash, the figure rests on the floor at its normal scale with one jump after
// a dash, its gravity comes back, a paused run makes no sound, and a dash moves the figure
// one step a frame. A broken rule is
// written to the log with its frame; the caller decides what a break means (the headless
// runner exits non-zero at the end).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace game {

class GameManager;
class LevelSystem;
class ObstacleManager;
class PlayerController;
class SoundManger;
class SwitchModel;

// The measures the rules are made of; the stage's content supplies them.
struct RunRules {
    float fieldLeft = -9.8f;     // the figure's pivot stays within these world bounds
    float fieldRight = 9.8f;
    float fieldBottom = -8.0f;   // below the pit's deadly bottom
    float normalScale = 1.5f;    // the figures' local scale at rest
    float actWithin = 5.0f;      // seconds of play in which a jump or dash must open up
    float continueHold = 1.5f;   // a continued figure may hang weightless this long
    float jumpSpeed = 13.5f;     // the upward speed one jump gives
    float padReach = 1.5f;       // a bounce pad this close (x) may have thrown the figure
    int restFrames = 10;         // frames after a dash's arrival in which it must stay down
};

enum class RunRule {
    InsideField,
    CanAct,
    ScoreRate,
    WorldSpeed,
    NormalScale,
    GravityRestored,
    RestsAfterDash,
    OneJump,
    PauseSilence,
    DashSpeed,
    Count
};

const char* runRuleName(RunRule rule);

class RunInvariants {
public:
    explicit RunInvariants(RunRules rules = {});

    // After every frame. Reads the stage's components; changes nothing.
    void afterFrame(const eng::Engine& engine);

    int totalBreaks() const { return total_; }
    int breaks(RunRule rule) const { return counts_[static_cast<size_t>(rule)]; }
    // One line: every rule that broke, how often and its first frame; "no rule broke".
    std::string summary() const;

private:
    void attach(const eng::Engine& engine);
    void startRun(const eng::Engine& engine);
    // Logs the first break of a rule in each run and counts every frame it is broken.
    void fail(RunRule rule, const eng::Engine& engine, const char* what, float value);
    PlayerController* activeFigure() const;
    bool superDashRunning() const;
    bool padNear(float x) const;
    bool solidPartNear(eng::Vec3 p) const;
    // Whether `test` holds for the shown model of any obstacle group on the field.
    template <class Test>
    bool anyShownModel(Test test) const;

    RunRules rules_;
    std::array<int, static_cast<size_t>(RunRule::Count)> counts_{};
    std::array<uint64_t, static_cast<size_t>(RunRule::Count)> firstFrame_{};
    std::array<bool, static_cast<size_t>(RunRule::Count)> loggedThisRun_{};
    int total_ = 0;

    // The stage being watched (looked up once per scene load).
    uint64_t sceneGeneration_ = UINT64_MAX;
    eng::Ref<GameManager> gm_;
    eng::Ref<LevelSystem> level_;
    eng::Ref<SwitchModel> switch_;
    eng::Ref<ObstacleManager> spawner_;
    std::array<eng::Ref<PlayerController>, 3> figures_{};

    // What the previous frame showed.
    bool wasLive_ = false;
    bool runStarted_ = false;
    double lastTime_ = 0.0;
    float lastScore_ = 0.0f;
    int lastLevel_ = 1;
    uint64_t lastSmashes_ = 0;
    float lastWorldSpeed_ = 0.0f;
    bool lastSuperDash_ = false;
    bool lastReturning_ = false;
    float levelSpeed_ = 0.0f;      // the world speed the level stands for
    bool padThrow_ = false;        // the figure rises on a bounce pad's throw
    int strandedShares_ = 0;       // super dashes cut short, whose 3 stay in the world speed
    float stuckFor_ = 0.0f;        // seconds of play without a possible action
    float superDashFor_ = 0.0f;    // seconds the running super dash has held the figure
    float sinceContinue_ = 1e9f;   // seconds of play since the last continue
    int restFramesLeft_ = 0;       // frames of the rest check after a dash's arrival
    float restY_ = 0.0f;           // where the figure arrived
    eng::Vec3 lastPos_{};          // the figure's place and speed at the end of the last frame
    float lastSpeed_ = 0.0f;
    bool lastDashing_ = false;
    const PlayerController* lastFigure_ = nullptr;
};

}  // namespace game
