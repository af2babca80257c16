// Tuning and scene data of the obstacle side of a stage: where the spawner, the pickups,
// the floor segment and the hole zone stand, the stage palettes of the obstacle parts, the
// curve waypoints, and the look of bursts, projectiles and pickups. Each value lives here once.
//
// Fairness rules the catalogue follows (from the figures' jump: the foot rises 3.72 units
// and stays 0.85 s above a 1.5-unit part; the head peaks at about y 3.4):
// - ground parts sit on the floor (group origin y 3, so local y = -4.5 + half height),
//   stand at most 1.35 tall, and a formation spans at most 2 units along x, so one jump
//   clears it at the slowest group speed (4 x worldSpeed 1);
// - groups slower than that (gravity 2, vision 1.5) carry no ground parts at all;
// - deadly parts ("Die") float above y 4, out of a plain jump's reach;
// - a bounce pad never shares a formation with a part above the floor.
#pragma once

#include <array>

#include "content/WorldLayout.h"
#include "engine/core/Math.h"

namespace content::obstacles {

// ---- places ------------------------------------------------------------------------------
inline constexpr eng::Vec3 kSpawnPoint = layout::kSpawnPoint;           // (14, 3, 0)
inline constexpr float kGroundLocalY = layout::kFloorTop - kSpawnPoint.y; // -4.5: floor top, group space
// Right of the view, one at running height and one a jump reaches.
inline constexpr std::array<eng::Vec3, 2> kItemSpawnPos{{{12.0f, -0.7f, 0.0f}, {12.0f, 1.6f, 0.0f}}};

// The floor segment fills the slot of the floor between the two solid pieces.
inline constexpr float kSegmentCentreX = (layout::kHoleSegmentLeft + layout::kHoleSegmentRight) * 0.5f;  // 4
inline constexpr float kSegmentWidth = layout::kHoleSegmentRight - layout::kHoleSegmentLeft;              // 6
// Its picture reaches this far over each neighbouring piece (its collider does not): two
// smooth edges meeting on one line each cover part of the pixel there, and what lies behind
// would show through the joint as a thin seam.
inline constexpr float kSegmentOverlap = 0.05f;
// The hole zone: a column over the slot, a little narrower so a figure on the floor's edge
// is not pulled in, tall enough that a figure over the gap in the air touches it.
inline constexpr float kHoleInset = 0.3f;
inline constexpr float kHoleBottom = -2.6f;
inline constexpr float kHoleTop = 4.0f;
inline constexpr float kPitBottom = -2.6f;  // the dark pit drawn in the gap reaches below the view
// The bottom of the pit, out of sight: a figure that dropped through the gap ends its run
// there instead of falling for ever with the score still running.
inline constexpr float kPitFloorY = -7.0f;
inline constexpr float kPitFloorHeight = 1.0f;
// Far wider than the field: a figure can be carried sideways by the moving floor segment
// before it falls, and must still meet the pit's bottom wherever it drops.
inline constexpr float kPitFloorWidth = 400.0f;

// ---- bursts, projectiles, pickups -----------------------------------------------------------
inline constexpr int kBurstCount = 16;
inline constexpr float kBurstSpeed = 4.0f;
inline constexpr float kBurstLifetime = 0.45f;
inline constexpr float kBurstParticle = 0.18f;
inline constexpr float kColliderShrink = 0.85f;  // part colliders a little inside their sprites

inline constexpr float kBulletRadius = 0.32f;
inline constexpr float kItemRadius = 0.45f;

// ---- palettes ------------------------------------------------------------------------------
struct PartPalette {
    eng::Color main;    // the body of a harmful part
    eng::Color accent;  // its highlight and its burst
    eng::Color second;  // the formation's second colour
    eng::Color decor;   // harmless trimmings
};

// Stage 1 meadow: warm coral and sun yellow.
inline constexpr PartPalette kStage1{{0.95f, 0.42f, 0.32f}, {1.0f, 0.78f, 0.45f}, {0.98f, 0.66f, 0.2f}, {0.45f, 0.3f, 0.25f}};
// Stage 2 quarry: stone brown and dusty ochre.
inline constexpr PartPalette kStage2{{0.55f, 0.4f, 0.3f}, {0.82f, 0.68f, 0.5f}, {0.7f, 0.52f, 0.28f}, {0.3f, 0.24f, 0.2f}};
// Stage 3 neon: magenta and cyan, gravity in violet.
inline constexpr PartPalette kStage3{{0.92f, 0.25f, 0.75f}, {0.35f, 0.95f, 1.0f}, {0.6f, 0.35f, 1.0f}, {0.25f, 0.15f, 0.4f}};
// Stage 4 factory: steel grey and hazard red.
inline constexpr PartPalette kStage4{{0.55f, 0.58f, 0.64f}, {0.9f, 0.92f, 0.95f}, {0.9f, 0.22f, 0.18f}, {0.28f, 0.3f, 0.34f}};
// Stage 5 frost: ice blue and snow white.
inline constexpr PartPalette kStage5{{0.45f, 0.75f, 0.98f}, {0.92f, 0.97f, 1.0f}, {0.7f, 0.9f, 1.0f}, {0.3f, 0.45f, 0.6f}};
// Stage 6 night sky: gold stars on deep blue.
inline constexpr PartPalette kStage6{{1.0f, 0.8f, 0.25f}, {1.0f, 0.95f, 0.7f}, {0.55f, 0.6f, 1.0f}, {0.2f, 0.22f, 0.45f}};

inline constexpr eng::Color kPartRim{0.05f, 0.04f, 0.09f, 1.0f};
inline constexpr float kPartRimWidth = 0.06f;       // world units: four pixels at 720p
inline constexpr float kPartRimLightWidth = 0.05f;  // the light line inside it
inline constexpr eng::Color kPickupRimLight{1.0f, 0.93f, 0.85f};

inline constexpr eng::Color kPadColor{0.3f, 0.95f, 0.45f};
inline constexpr eng::Color kIceColor{0.75f, 0.95f, 1.0f, 0.85f};
inline constexpr eng::Color kVanishColor{0.85f, 0.85f, 0.95f, 0.55f};  // solid blocks that vanish on touch
inline constexpr eng::Color kDeadlyColor{0.85f, 0.05f, 0.12f};
inline constexpr eng::Color kGravityColor{0.62f, 0.3f, 1.0f};
inline constexpr eng::Color kGravityGlow{0.62f, 0.3f, 1.0f, 0.35f};
inline constexpr eng::Color kPitColor{0.04f, 0.03f, 0.06f};
inline constexpr eng::Color kWarnYellow{1.0f, 0.82f, 0.1f};
inline constexpr eng::Color kWarnGlow{1.0f, 0.25f, 0.1f, 0.18f};  // its alpha: at the pit's lip
inline constexpr float kWarnGlowHeight = 2.4f;
inline constexpr int kWarnGlowBands = 10;
inline constexpr float kStripeTile = 0.44f;  // world units of one repeat of the warning stripes
inline constexpr eng::Color kHeartColor{0.95f, 0.15f, 0.25f};
inline constexpr eng::Color kHeartShine{1.0f, 0.7f, 0.75f};
inline constexpr eng::Color kDashItemColor{1.0f, 0.92f, 0.2f};
inline constexpr eng::Color kDashItemFace{0.12f, 0.42f, 0.95f};
inline constexpr float kPickupRimScale = 1.36f;  // the dark shape behind a pickup, to its size
inline constexpr eng::Color kBulletColor{1.0f, 0.35f, 0.2f};
inline constexpr eng::Color kBulletGlow{1.0f, 0.6f, 0.2f, 0.35f};

// ---- the gravity cue ----------------------------------------------------------------------
// A violet glow along the top edge of the view, behind the hearts and the score, and a line
// of arrows pulling down just below the head-up display (its lowest text ends near y 6.4),
// so the arrows never run through the dash gauge or the best score.
inline constexpr float kCueWidth = 20.0f;
inline constexpr float kCueBandY = 8.0f;
inline constexpr float kCueBandHeight = 1.3f;
inline constexpr float kCueLineY = 6.2f;
inline constexpr float kCueArrowY = 5.75f;
inline constexpr int kCueArrowCount = 7;
inline constexpr float kCueArrowSpacing = 2.8f;

// ---- curve waypoints (right to left; the last at or left of the finish line x = -12) --------
// Stage 3: the comet climbs, dives in front of the figure and rolls along the running lane.
inline constexpr std::array<eng::Vec3, 5> kCurveStage3{{
    {8.0f, 5.5f, 0.0f}, {3.0f, 4.5f, 0.0f}, {0.0f, -0.9f, 0.0f}, {-5.0f, -0.9f, 0.0f}, {-13.0f, 0.5f, 0.0f}}};
// Stage 6: the shooting star skims the lane, then hops over the figure's head: stay down.
inline constexpr std::array<eng::Vec3, 5> kCurveStage6{{
    {9.0f, -0.9f, 0.0f}, {4.0f, -0.9f, 0.0f}, {-1.0f, 2.6f, 0.0f}, {-5.0f, -0.9f, 0.0f}, {-13.0f, -0.9f, 0.0f}}};

// The drop animation: how high above its landing place the falling part waits, and how
// long the fall takes once the group has passed x = -2.
inline constexpr float kDropHeight = 10.5f;
inline constexpr float kDropTime = 0.3f;
inline constexpr float kDropLead = 4.5f;  // the falling part rides this far ahead of the group origin

// The spinning models' starting turn (degrees, counter-clockwise; 0 has the first arm
// pointing straight down). A spinning group turns 2 x worldSpeed degrees a step while it
// travels 4 x worldSpeed units a second, so its tips trace the same path at every world
// speed. These phases bring a tip low across the figure's column while the hub passes: it
// hits a figure that stays on the floor and passes under one that jumps, with over 0.45 s
// of room on the press. Without them the windmill's tips never came near the figure and
// one of the gear's tips came down on it from above, which no jump could escape.
inline constexpr float kWindmillPhase = 20.0f;
inline constexpr float kGearPhase = -40.0f;

// The earthquake model's shake (the camera rides it) and its dust.
inline constexpr float kShakeAmplitude = 0.18f;
inline constexpr float kShakePeriod = 0.24f;

}  // namespace content::obstacles
