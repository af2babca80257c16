// Short vibrations of the device in hand: a phone's motor (the page's vibration call, or
// the bridge of the app around the page when there is one), a gamepad's rumble on the
// desktop. Where there is no motor a vibration does nothing and says nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace eng {

// On and off steps in milliseconds, beginning with an on step, and the force (0 to 1) for
// a motor that takes one (a pad's rumble; a phone's motor runs at its own).
struct Vibration {
    static constexpr std::size_t kMostSteps = 8;
    std::array<uint16_t, kMostSteps> steps{};
    uint8_t count = 0;
    float strength = 1.0f;

    Vibration() = default;
    Vibration(std::initializer_list<uint16_t> ms, float force);
    bool empty() const { return count == 0; }
    int totalMs() const;
    bool operator==(const Vibration&) const = default;
};

// Where vibrations go. The platform's own is in place from the start; tests put theirs.
class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    virtual void vibrate(const Vibration& v) = 0;
    // Called once a frame from the window's input pump: an output that plays a pattern
    // step by step starts its next step here.
    virtual void pump() {}
};

class Haptics {
public:
    static void vibrate(const Vibration& v);
    static void pump();
    // Puts `out` in place of the platform's output; nullptr gives the platform's back. The
    // caller keeps `out` alive while it is in place.
    static void setOutput(HapticsOutput* out);
};

}  // namespace eng
