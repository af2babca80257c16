// Tuning of the three player figures: body, jump, dash paths, gauge and the on-screen
// play buttons. Every value lives here once; the rig and the tests read them from here.
//
// Jump check (the reason for the numbers below). Gravity is 9.81 x originRigid = 24.5
// units/s^2 and a jump changes the velocity by jumpforce / mass = 13.5 units/s, so the
// figure's foot follows y(t) = 13.5 t - 12.26 t^2 above the floor: peak 3.72 units after
// 0.55 s, back down after 1.10 s. It stays above a 1.5-unit obstacle part for
// 2 * sqrt(13.5^2 - 2 * 24.5 * 1.5) / 24.5 = 0.85 s. A part 1 unit wide passes under a
// figure 1.2 units wide in (1 + 1.2) / (4 * worldSpeed) s: 0.55 s at worldSpeed 1 and
// 0.22 s at 2.5, so a jump clears a standard part at every world speed with at least
// 0.3 s to spare on the timing of the press. Under the doubled-gravity hazard the window
// shrinks to 0.24 s: clearable from worldSpeed 2 up, which is what makes it a hazard.
// The mass of 5 keeps the bounce pad's fixed +20 impulse to +4 units/s (peak about 6).
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "content/WorldLayout.h"

namespace content::player {

// ---- body ----------------------------------------------------------------------------
inline constexpr float kFigureScale = 1.5f;      // local scale of every figure
inline constexpr float kBodyMass = 5.0f;
inline constexpr float kJumpForce = 67.5f;       // impulse: 13.5 units/s at mass 5
inline constexpr float kOriginRigid = 2.5f;      // normal gravity scale
inline constexpr float kDashSpeed = 20.0f;       // units/s of every dash movement
// The figure's outline, in its own units (it is drawn at kFigureScale).
inline constexpr float kFigureRimWidth = 0.04f;
inline constexpr float kFigureRimLightWidth = 0.035f;
inline constexpr float kHitFlashSize = 1.9f;  // world units, over the figure
inline constexpr float kMaxDashCount = 3.0f;     // whole number: three jumps refill it

// Sprite and collider sizes at scale 1 (the figures stand 1.2 units tall on screen).
inline constexpr float kCircleRadius = 0.4f;
inline constexpr eng::Vec2 kTriangleSize{0.9f, 0.8f};
inline constexpr float kSquareSide = 0.8f;
// The square's sprite holder sits one unit (world) above the square's pivot: the shape
// switch places the holder at the figure's position plus (0, 1), so that is its home.
inline constexpr float kSquareHolderLift = 1.0f;

// Where each figure's pivot rests on the floor (centre of the shape for the circle and
// the triangle, one unit below it for the square).
inline constexpr float kStandCentreY = layout::kFloorTop + kCircleRadius * kFigureScale;  // -0.9
inline constexpr float kSquareStandY = kStandCentreY - kSquareHolderLift;                   // -1.9

// ---- dash paths (world points; element 0 is home, the last one the super-dash target) ----
// Circle: three hops to the right, up, down and up again, then straight back.
inline constexpr std::array<eng::Vec3, 5> kCircleRoot{{
    {layout::kPlayerHomeX, kStandCentreY, 0.0f},
    {0.0f, 2.6f, 0.0f},
    {3.0f, -0.4f, 0.0f},
    {6.0f, 2.2f, 0.0f},
    {7.5f, 3.0f, 0.0f},
}};
// Triangle: one high point where it hovers for a second.
inline constexpr std::array<eng::Vec3, 3> kTriangleRoot{{
    {layout::kPlayerHomeX, kStandCentreY, 0.0f},
    {2.5f, 4.8f, 0.0f},
    {7.5f, 3.0f, 0.0f},
}};
// Square: one point up and to the right, from which it falls for a second.
inline constexpr std::array<eng::Vec3, 3> kSquareRoot{{
    {layout::kPlayerHomeX, kSquareStandY, 0.0f},
    {3.5f, 3.8f, 0.0f},
    {7.5f, 2.0f, 0.0f},
}};

// Where the figures wait under the loading overlay before the start sequence hides them:
// apart, so their bodies do not stack, and high enough that they are still falling when
// hidden (0.5 s). A figure hidden while standing would keep its floor flag through the
// drop-in and could jump once in mid-air.
inline constexpr std::array<float, 3> kParkX{-3.0f, -5.5f, -8.0f};
inline constexpr float kParkY = 9.0f;

// ---- trail ---------------------------------------------------------------------------
inline constexpr float kTrailThickness = 0.12f;   // world units at scale 1

// ---- ghost effect --------------------------------------------------------------------
inline constexpr float kGhostRate = 28.0f;        // after-images per second
inline constexpr float kGhostLifetime = 0.28f;

// ---- vision mask ---------------------------------------------------------------------
// Big enough that, centred on the figure anywhere in the field, it covers the whole view.
inline constexpr float kVisionSize = 44.0f;
inline constexpr float kVisionHoleRadius = 3.2f;  // fully lit radius, world units
inline constexpr float kVisionSoftEdge = 1.6f;    // fade from lit to dark
// The cover repeats every kVisionTile units: far enough that, with the figure anywhere it
// can be, no repeat of the hole reaches the view, and small enough that one texel per
// screen pixel stays a modest texture.
inline constexpr float kVisionTile = 20.0f;

// ---- on-screen controls (canvas units, 1920 x 1080 reference) -------------------------
// Every touch target is at least 9 mm on a 6-inch 16:9 phone (87 px of 720, 130.5 units of
// the 1080 reference) with at least 2 mm (29 units) between targets. The play buttons stand
// in the floor band at the bottom corners, below the running surface, so no part ever
// passes behind one; the shape buttons sit left of the jump button.
inline constexpr float kPlayButtonHeight = 132.0f;
inline constexpr float kJumpButtonWidth = 260.0f;
inline constexpr float kDashButtonWidth = 200.0f;
inline constexpr float kCornerMargin = 12.0f;
inline constexpr float kShapeButton = 132.0f;
inline constexpr float kShapeButtonGap = 36.0f;
inline constexpr float kDashBarWidth = 240.0f;
inline constexpr float kDashBarHeight = 18.0f;

}  // namespace content::player
