// The stage scenes (1..6 the fixed stages, 7 the random stage): the base every stage is
// built on, before the player, the obstacles and the stage's appearance add theirs.
#pragma once

#include "engine/core/Engine.h"

namespace content {

void buildStageScene(eng::Engine& engine, int sceneIndex);

// The floor band's two solid pieces, left and right of the hole segment's slot.
inline constexpr float kFloorPieces[2][2] = {{-14.0f, 1.0f}, {7.0f, 14.0f}};
// The floor's lighter top edge, in world units.
inline constexpr float kFloorEdge = 0.08f;
// The background surface and the fade overlay cover a little more than the view.
inline constexpr float kBackdropWidth = 20.4f;
inline constexpr float kBackdropHeight = 11.6f;

}  // namespace content
