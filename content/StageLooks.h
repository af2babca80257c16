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

// A look is a sky (with its sun or moon) and the land painted in front of it, drawn as
// two layers so that they can scroll at different rates.
struct LookLayers {
    eng::TextureId sky = 0;
    eng::TextureId land = 0;
};

// Background textures of a fixed stage for levels 1, 2 and 3 at the screen's current size;
// only look `shown` is painted (the one the scene opens with), and the art of every other
// look of every stage is let go. (The web build, which has no threads to paint a look behind
// a fade, paints and keeps all of a scene's looks.)
std::array<eng::TextureId, 3> stageLevelTextures(int sceneIndex, int shown = 0);
// The random stage's set (at least six), picked at random at every level-up; the first
// painted, the rest as above.
std::vector<eng::TextureId> randomStageTextures();
// A look fades in while the fade covers the view: `prepareLook` starts painting it (by its
// sky's id) on a worker thread where there are threads; `showLook` hands it over, waiting
// for the worker, or paints it there and then if it was not started (the pixels are the
// same either way); `dropLook` lets a look's sky and land go once faded out. A look painted
// at the screen's current size is left as it is.
void prepareLook(eng::TextureId sky);
void showLook(eng::TextureId sky);
void dropLook(eng::TextureId sky);
// The land layer of a sky made by the two functions above (0 for any other texture), and
// every pair made so far.
eng::TextureId landLayerOf(eng::TextureId sky);
// The brightest stars painted into such a sky (in its texels, x right, y down), for the
// glints that twinkle over them; empty for a sky without stars, null for any other texture.
const std::vector<eng::Vec2>* brightStarsOf(eng::TextureId sky);
std::vector<LookLayers> allLookLayers();

// How fast the two layers scroll: texture widths per second at world speed 1. The sky's
// sun or moon crosses the view in about five minutes; the land in about eighty seconds,
// while the silhouettes nearer the floor pass in twenty.
inline constexpr float kSkyScroll = 0.003f;
inline constexpr float kLandScroll = 0.012f;

}  // namespace content
