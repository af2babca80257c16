// Builds the line that tells a player their progress is not being kept, with its words.
#pragma once

#include "engine/core/Math.h"

namespace eng {
class Engine;
class GameObject;
class UiLabel;
}  // namespace eng

namespace content {

// A line under `parent`, anchored at `anchor` and placed at `pos`, hidden while saves are
// kept. `bestBadge`, when given, reads "NEW BEST!" only while the best is kept.
void buildSaveTroubleNotice(eng::Engine& e, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos,
                            eng::UiLabel* bestBadge = nullptr);

}  // namespace content
