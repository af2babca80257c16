// The stages' looks: code-made background textures (each fixed stage its palette and
// three looks, the random stage a set of its own) and the colours that go with them.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace content {

struct StagePalette {
    eng::Color skyTop;
    eng::Color skyBottom;
    eng::Color accent;   // sun, grid lines, bands
    eng::Color hillFar;
    eng::Color hillNear;
    eng::Color floor;    // the floor band
    eng::Color floorTop; // its lighter top edge
};

// Palette of a stage by scene index (1..6 fixed, 7 random).
const StagePalette& stagePalette(int sceneIndex);

// Background textures of a fixed stage for levels 1, 2 and 3 (made once, then reused).
std::array<eng::TextureId, 3> stageLevelTextures(int sceneIndex);
// The random stage's set (at least six), picked at random at every level-up.
std::vector<eng::TextureId> randomStageTextures();

}  // namespace content
