// The built-in player: plays a stage as a decent player would, through the same named
// controls ("jump", "dash") a finger or a key presses. Before every frame it reads the
// obstacle parts and pickups coming at the figure, predicts where they and the figure
// will be over the next second and a half if it stays or jumps now, and jumps (or
// dashes through) when staying would meet something harmful; it jumps for pickups when
// that is safe, dashes through harmful parts for their points when the gauge is full,
// and keeps away from the open pit. Deterministic (no random numbers of its own) and
// allocation-free per frame.
//
// Use: make one, call beforeFrame(engine) before every engine.frame(). With restarts on,
// it also takes the free continue once and then retries when a run ends.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace game {

class GameManager;
class ObstacleManager;
class PlayerController;
class SwitchModel;

struct AutopilotTuning {
    float floorTop = -1.5f;      // world y the figures stand on
    float horizon = 1.4f;        // seconds looked ahead
    float sampleStep = 1.0f / 30.0f;
    float margin = 0.08f;        // added around every part (world units)
    float latestJump = 0.8f;     // jump moments weighed: now and up to this far ahead,
    float jumpStep = 0.05f;      // in steps of this
    float dashLength = 1.6f;     // seconds a dash keeps the figure over the floor's slot
    int restartDelayFrames = 45; // frames the game-over panel shows before it acts
};

class Autopilot {
public:
    explicit Autopilot(AutopilotTuning tuning = {});

    // Before every frame: looks at the stage and presses at most one control.
    void beforeFrame(eng::Engine& engine);
    // When a run ends: take the free continue once, then retry (off by default).
    void setRestarts(bool on) { restarts_ = on; }

    // What it did so far (tests and the attract mode's display).
    uint64_t jumps() const { return jumps_; }
    uint64_t dashes() const { return dashes_; }

private:
    // A part as it moves: its box's half size, its centre relative to the point it turns
    // about (its group's origin), and how that point moves and turns.
    struct Box {
        eng::Vec2 half;
        eng::Vec2 offset;
        eng::Vec2 pivot;
        eng::Vec2 velocity;
        float spin = 0.0f;    // radians per second about the pivot
        bool deadly = false;  // a dash does not help against it
        bool pickup = false;  // wanted, not feared
        bool soft = false;    // better avoided, not worth a dash (a bounce pad)
    };
    // How the parts of the group being read move.
    struct Motion {
        eng::Vec2 pivot;
        eng::Vec2 velocity;
        float spin = 0.0f;
    };
    static constexpr size_t kMaxBoxes = 96;
    static constexpr size_t kMaxGroups = 32;
    static constexpr size_t kMaxSamples = 128;  // look-ahead moments worked out ahead
    static constexpr size_t kMaskWords = (kMaxBoxes + 63) / 64;

    void attach(eng::Engine& engine);
    void gather(eng::Engine& engine, const GameManager& gm);
    void addPartsOf(const eng::GameObject& obj, const Motion& motion);
    void addBox(const eng::GameObject& obj, const Motion& motion, bool deadly, bool pickup, bool soft = false);
    // First time (s) the figure meets a harmful box if it jumps `jumpAt` seconds from now
    // (never when negative); a value past the horizon when it meets none. `pickupTime`
    // receives the first pickup met.
    float firstHit(float jumpAt, float& pickupTime, bool& hitDeadly, bool& hitSoft) const;
    // Where every box is at each moment of the look-ahead does not depend on the jump
    // weighed, nor whether it shares the figure's columns: worked out once a frame here,
    // so each jump weighed only compares heights.
    void placeBoxes();
    eng::Vec2 boxCentre(const Box& b, float t) const;
    bool pressIfAvailable(eng::Engine& engine, const char* control);
    void restart(eng::Engine& engine, const GameManager& gm);

    AutopilotTuning t_;
    bool restarts_ = false;
    uint64_t jumps_ = 0;
    uint64_t dashes_ = 0;

    uint64_t sceneGeneration_ = UINT64_MAX;
    eng::Ref<ObstacleManager> spawner_;
    eng::Ref<SwitchModel> switch_;
    int overFrames_ = 0;

    // Each group's place at the last frame, to measure how it moves.
    std::array<eng::Vec2, kMaxGroups> lastGroupPos_{};
    std::array<float, kMaxGroups> lastGroupTurn_{};
    std::array<bool, kMaxGroups> groupSeen_{};

    // This frame's picture: the figure and what comes at it.
    std::array<Box, kMaxBoxes> boxes_{};
    size_t boxCount_ = 0;
    eng::Vec2 figLo_{}, figHi_{};
    float figVy_ = 0.0f;
    float gravity_ = 0.0f;  // downward acceleration of the figure (positive)
    float jumpSpeed_ = 0.0f;
    float dt_ = 1.0f / 60.0f;

    // The look-ahead's moments (as firstHit steps through them) and, at each, the boxes in
    // the figure's columns (a bit per box) with their lower and upper edges.
    struct Span {
        float lo, hi;
    };
    std::array<float, kMaxSamples> sampleTime_{};
    size_t sampleCount_ = 0;
    std::array<std::array<uint64_t, kMaskWords>, kMaxSamples> inColumns_{};
    std::array<std::array<Span, kMaxBoxes>, kMaxSamples> spans_{};
};

}  // namespace game
