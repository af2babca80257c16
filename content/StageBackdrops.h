// The decorative layer of every stage: a 20-unit-wide tile of silhouettes (trees, posts,
// cacti, pines, crags, crystals, towers) drawn over the background and under the floor,
// and the template that BackGroundManager lays out three times.
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace content::backdrops {

inline constexpr float kTileWidth = 20.0f;  // world units, one tile
inline constexpr float kTileHeight = 4.0f;  // world units above its foot
inline constexpr float kTileFootY = -1.9f;  // a little under the floor top, so no gap shows
inline constexpr int kSortTiles = -50;      // over the background (-100), under the floor (-10)

// The silhouette texture of a stage (scene index 1..7), made once and then reused.
eng::TextureId tileTexture(int sceneIndex);

// One tile: a root at the tile's place carrying the silhouette sprite.
eng::ObjectTemplate tileTemplate(int sceneIndex);

}  // namespace content::backdrops
