// The run's vibrations: short enough to read as a tap on the hand, never a buzz. The low
// strength is shorter and, on a pad, gentler; a phone's motor has one force, so there the
// length is the strength. The app's bridge takes at most 16 steps of 1 s and 3 s in all.
#pragma once

#include "engine/platform/Haptics.h"

namespace content::haptics {

inline constexpr float kLowForce = 0.45f;
inline constexpr float kHighForce = 1.0f;

inline const eng::Vibration kHit[2] = {{{45}, kLowForce}, {{70, 40, 50}, kHighForce}};
inline const eng::Vibration kSmash[2] = {{{15}, kLowForce}, {{30}, kHighForce}};
inline const eng::Vibration kSuperDash[2] = {{{25, 40, 35}, kLowForce}, {{40, 40, 90}, kHighForce}};
inline const eng::Vibration kHeart[2] = {{{15, 60, 15}, kLowForce}, {{25, 60, 25}, kHighForce}};
inline const eng::Vibration kQuake[2] = {{{25}, kLowForce}, {{45}, kHighForce}};
inline constexpr float kQuakePulseSeconds = 0.5f;

}  // namespace content::haptics
