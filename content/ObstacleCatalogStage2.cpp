// Stage 2 models, the quarry: boulders and rubble in stone brown, a rock that comes down
// diagonally, a wall that crumbles on touch and the earthquake that shakes the view.
#include "content/ObstacleCatalog.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace content::obstacles::models {

using eng::ShapeKind;
using game::Tag;
namespace {
const PartPalette& P = kStage2;
}

// 0, speed 5: a round boulder.
void s2Boulder(eng::GameObject& root) {
    addPart(root, {"Boulder", {0.0f, groundY(1.0f)}, {1.0f, 1.0f}, ShapeKind::Circle, P.main, P.accent});
}

// 1, speed 5: a heap of two stones, low at the front.
void s2Rubble(eng::GameObject& root) {
    addPart(root, {"StoneLow", {-0.4f, groundY(0.55f)}, {0.7f, 0.55f}, ShapeKind::RoundedRect, P.second, P.accent});
    addPart(root, {"StoneHigh", {0.35f, groundY(1.1f)}, {0.75f, 1.1f}, ShapeKind::RoundedRect, P.main, P.accent});
}

// 2, diagonal run: lifted 5 above the spawn point, it comes down to the running lane just
// where the figure stands (the group passes x -3 at y 0.15; the rock hangs 1 below it).
void s2FallingRock(eng::GameObject& root) {
    addPart(root, {"Rock", {0.0f, -1.0f}, {0.9f, 0.9f}, ShapeKind::Polygon, P.main, P.accent, Tag::Obstacle, 2, 15.0f});
    addDecor(root, "Trail", {0.75f, -0.65f}, {0.9f, 0.18f}, ShapeKind::RoundedRect, P.accent.withAlpha(0.35f), -25.0f);
}

// 3: a pebble to jump, then a tall cracked wall that falls apart when touched.
void s2CrumbleWall(eng::GameObject& root) {
    addPart(root, {"Pebble", {-1.0f, groundY(0.5f)}, {0.6f, 0.5f}, ShapeKind::Circle, P.second, P.accent});
    addPart(root, {"Wall", {0.7f, groundY(2.4f)}, {0.8f, 2.4f}, ShapeKind::RoundedRect, P.decor.withAlpha(0.7f), P.accent, Tag::HoleTrap});
    addDecor(root, "Crack", {0.7f, groundY(2.4f) + 0.3f}, {0.08f, 1.2f}, ShapeKind::Rect, P.accent.withAlpha(0.6f), 12.0f, 1);
}

// 4, the hole trap: a cracked slab rides ahead of the carried floor segment.
void s2HoleSlab(eng::GameObject& root) {
    addPart(root, {"Slab", {0.0f, groundY(0.6f)}, {1.0f, 0.6f}, ShapeKind::RoundedRect, P.second, P.accent});
    addWarningSign(root, {0.0f, groundY(0.6f) + 0.85f});
}

// 5, the earthquake: the model stands at the spawn point and shakes; the camera rides it for
// five seconds, so the whole field trembles. Dust rises from the floor meanwhile.
void s2Earthquake(eng::GameObject& root) {
    auto& anim = root.addComponent<eng::Animator>();
    // Made once, shared by every earthquake.
    static const eng::SharedClip shake = [] {
        eng::AnimClip c;
        c.name = "Shake";
        c.length = kShakePeriod;
        c.loop = true;
        const float a = kShakeAmplitude;
        const float t = kShakePeriod;
        c.curves.push_back({"", eng::AnimProperty::PositionOffset,
                            {{0.0f, 0.0f, 0.0f}, {t * 0.2f, a, -a * 0.5f}, {t * 0.4f, -a * 0.8f, a * 0.6f},
                             {t * 0.6f, a * 0.6f, a * 0.8f}, {t * 0.8f, -a * 0.7f, -a * 0.6f}, {t, 0.0f, 0.0f}}});
        return eng::shareClip(std::move(c));
    }();
    anim.clips.push_back(shake);
    anim.initialState = "Shake";

    // Dust along the floor across the view (the model sits at the spawn point's x).
    const StreamDesc dust{.particle = 0.35f, .rate = 12.0f, .lifetime = 1.2f, .speed = 1.2f, .spread = 120.0f,
                          .startSize = 0.6f, .endSize = 1.6f, .startAlpha = 0.6f, .color = P.accent};
    for (int i = 0; i < 3; ++i) addStream(root, "Dust", {-kSpawnPoint.x - 6.0f + 6.0f * static_cast<float>(i), kGroundLocalY}, dust);
}

}  // namespace content::obstacles::models
