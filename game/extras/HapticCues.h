// The short vibrations of a run, read from the run's state as the feedback layer reads it:
// a heart lost, an obstacle part smashed, a super dash begun, a heart picked up, and a
// pulse through an earthquake. The rules of play are untouched and nothing here reaches
// the state dump; the strength is the player's (off, low, high), read at each cue.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Haptics.h"

namespace game {

class GameManager;
class PlayerController;

enum class HapticCue { Hit, Smash, SuperDash, Heart, Quake };
inline constexpr size_t kHapticCueCount = 5;

class HapticCues : public eng::Component {
public:
    const char* className() const override { return "HapticCues"; }

    // Each cue's vibration at the low and the high strength (content sets them).
    std::array<std::array<eng::Vibration, 2>, kHapticCueCount> patterns{};
    float quakePulseSeconds = 0.5f;  // an earthquake's pulses, in play time (a pause holds them)
    std::array<eng::Ref<PlayerController>, 3> figures{};

    void onStart() override;
    void onFrame() override;

private:
    void play(HapticCue cue) const;

    eng::Ref<GameManager> gm_;
    int lastHp_ = 0;
    uint64_t lastSmashes_ = 0;
    uint64_t lastHearts_ = 0;
    bool superDashing_ = false;
    bool quaking_ = false;
    float quakeLeft_ = 0.0f;
};

}  // namespace game
