// The ghost: the stage's best run, drawn translucent beside the player from the positions
// its replay recorded. It has no collider and no body, so it touches nothing.
//
// Recorded positions rather than a second simulation: a second world would need its own
// physics, its own random generator (the game shares one) and would double the cost of
// every frame, while the track costs one lookup and one sprite per frame and the best
// replay carries it already.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/extras/Replay.h"

namespace game {

class BestRunGhost : public eng::Component {
public:
    const char* className() const override { return "BestRunGhost"; }

    std::array<eng::Ref<eng::SpriteRenderer>, 3> looks{};  // circle, triangle, square
    float alpha = 0.35f;
    // Drawn this far to the side of where the best run was: every run keeps its figure at
    // the same x, so at the very spot the ghost would hide behind the player.
    float offsetX = -1.2f;
    int sceneIndex = 1;
    // A challenge's ghost: the run of the shared replay being raced (RunMode) instead of the
    // player's own best.
    bool challenge = false;
    // Off while the attract mode plays (the ghost would only shadow the same run).
    inline static bool suppressed = false;

    // Reads the stage's best replay, or the day's on a daily run (nothing to show when there
    // is none); a challenge's ghost takes the shared run.
    void onStart() override;
    // Puts the ghost where the best run was after as many live frames as this attempt has run.
    void onFrame() override;

    // The track to follow (tests and benchmarks give one directly).
    void SetTrack(std::vector<GhostSample> track);
    bool visible() const { return shown_ >= 0; }
    uint64_t liveFrames() const { return frame_; }

private:
    void Show(int shape);
    std::vector<GhostSample> track_;
    size_t next_ = 0;     // the first sample after the current frame
    uint64_t frame_ = 0;  // live frames run in this attempt
    int shown_ = -1;      // the shape drawn, -1 none
};

}  // namespace game
