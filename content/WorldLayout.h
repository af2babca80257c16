// Where things stand in every stage: the one place for the shared world measurements.
// World units; x to the right, y up. The camera sees x in about [-9.8, 9.8] and
// y in [-3, 8]; obstacles come from the spawn point on the right and end their
// pass at x = -12, just off the left edge.
#pragma once

#include "engine/core/Math.h"

namespace content::layout {

// The view shows 1.5 units of floor under the running surface: the on-screen play
// buttons sit in that band, out of the lane the obstacle parts travel along.
inline constexpr eng::Vec3 kCameraPosition{0.0f, 2.5f, -8.5f};
inline constexpr float kCameraHalfHeight = 5.5f;
// Half the width of the field the camera shows on a 16:9 screen.
inline constexpr float kFieldHalfWidth = kCameraHalfHeight * 16.0f / 9.0f;

// The floor: its top surface is where the figures run.
inline constexpr float kFloorTop = -1.5f;
inline constexpr float kFloorThickness = 0.5f;
inline constexpr float kFloorCentreY = kFloorTop - kFloorThickness * 0.5f;  // -1.75
inline constexpr float kFloorLeft = -14.0f;
inline constexpr float kFloorRight = 14.0f;

// The floor segment that a hole trap carries away: a slot in the floor right of the
// figures, so the open trap catches a figure that dashes (or falls) over it.
inline constexpr float kHoleSegmentLeft = 1.0f;
inline constexpr float kHoleSegmentRight = 7.0f;

// The figures' home column and where a new figure drops in.
inline constexpr float kPlayerHomeX = -3.0f;

// The spawner's scene object (the spawn point), right of the visible field.
inline constexpr eng::Vec3 kSpawnPoint{14.0f, 3.0f, 0.0f};

// Sort orders, back to front.
inline constexpr int kSortBackground = -100;
inline constexpr int kSortLand = -90;  // the land layer in front of the sky
inline constexpr int kSortFloor = -10;
inline constexpr int kSortTrail = -5;
inline constexpr int kSortObstacle = 0;
inline constexpr int kSortPickup = 5;
inline constexpr int kSortPlayer = 10;
inline constexpr int kSortEffects = 15;
inline constexpr int kSortVisionMask = 50;
inline constexpr int kSortFade = 100;

}  // namespace content::layout
