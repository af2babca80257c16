// The attract mode: after a while without input on the main menu, a stage plays by itself
// (the best-scoring replay there is, else the autopilot on stage 1) behind a caption that
// says what a tap does: any input returns to the menu at once, where the player picks a
// stage. It writes nothing: the save, the settings and the replays stay as they
// were, and the record in memory is put back as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "game/extras/Replay.h"
#include "game/save/SaveData.h"

namespace game {

class Autopilot;

class AttractMode : public eng::Component {
public:
    const char* className() const override { return "AttractMode"; }
    inline static eng::Ref<AttractMode> instance;
    static constexpr const char* kCaptionText = "Tap for the menu";

    float idleSeconds = 20.0f;    // quiet time on the menu before the show starts
    float afterGameOver = 2.0f;   // the show's game-over panel stays this long
    float autopilotSeconds = 60.0f;  // how long the autopilot's show lasts at most

    AttractMode();
    ~AttractMode() override;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void dumpState(nlohmann::ordered_json& root) const override;

    // Starts the show: the best replay there is, else the autopilot on stage 1.
    void Begin();
    // Back to the menu, everything as it was before the show.
    void End();
    bool running() const { return running_; }
    bool piloted() const { return static_cast<bool>(pilot_); }
    float idle() const { return idle_; }

    // The runner calls this before every frame: the show's presses due in that frame.
    static void beforeFrame(eng::Engine& engine);

private:
    void OnSceneLoaded(int sceneIndex);
    void BuildCaption();
    // The player's record, settings writes, recording and the ghost back as before the show.
    void Restore();

    bool running_ = false;
    bool inStage_ = false;
    bool restorePending_ = false;  // the show ended; its stage goes with the next scene load
    float idle_ = 0.0f;
    uint64_t inputSeen_ = 0;
    uint64_t startFrame_ = 0;
    int gameOversAtStart_ = 0;
    float sinceGameOver_ = -1.0f;
    float shownFor_ = 0.0f;
    Replay show_;
    std::unique_ptr<Autopilot> pilot_;
    size_t next_ = 0;
    SaveData kept_;
    eng::Ref<eng::UiLabel> caption_;
    float pulse_ = 0.0f;
};

}  // namespace game
