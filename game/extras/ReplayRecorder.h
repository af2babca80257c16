// The replay recorder: one kept component that records every visit to a stage (retries
// included) as a Replay and keeps the last and the best-scoring one of each stage under
// <data dir>/Replays/. Only input is recorded: presses made between frames (keys, pad
// buttons, touches, scripts), each as its named control.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/extras/Replay.h"

namespace game {

class PlayerController;

class ReplayRecorder : public eng::Component {
public:
    const char* className() const override { return "ReplayRecorder"; }
    inline static eng::Ref<ReplayRecorder> instance;

    // Set by the runner: how the simulated ad network answers (a replay must get the same
    // answers), and whether visits are recorded at all (not while a replay plays back).
    inline static std::string adFill = "fill";
    inline static bool enabled = true;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void onDestroy() override;

    // Ends the visit being recorded and writes its files (the runner calls it at the end;
    // leaving the stage does it too).
    void Finish();
    // Drops the visit being recorded without writing anything (the attract mode's).
    void Discard() { recording_ = false; }
    bool recording() const { return recording_; }
    const Replay& current() const { return rec_; }
    // The attempt being played, as a replay of its own (what a challenge shares): from its
    // stage load, with the save it began from, its presses, its track and its score so far.
    Replay attemptReplay() const;

private:
    void OnSceneLoaded(int sceneIndex);
    void OnPress(std::string_view control);
    void Begin(int stage);
    void BeginAttempt();
    void EndAttempt();
    void FindFigures();
    void Write();

    bool recording_ = false;
    bool steadyFrames_ = true;  // every frame of the visit had the same frame time
    bool sawFrame_ = false;
    Replay rec_;
    uint64_t startFrame_ = 0;
    uint64_t attemptStart_ = 0;
    uint64_t attemptLive_ = 0;  // live frames (time running) of the attempt: the ghost's clock
    int attemptScore_ = 0;
    uint64_t attemptRng_ = 0;     // the generator's state at the attempt's load
    std::string attemptSave_;     // the save file's text as the attempt began
    std::string attemptSettings_; // and the settings (guide flags seen since, too)
    size_t attemptFirstPress_ = 0;
    int bestAttemptScore_ = -1;
    std::vector<GhostSample> attempt_;
    std::array<eng::Ref<PlayerController>, 3> figures_{};
};

}  // namespace game
