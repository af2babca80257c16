// Stage 1 models, the meadow: plain blocks and spikes in coral and sun yellow, a bounce pad
// before a wall that crumbles on touch, and a pillar that may turn into a low bar.
#include "content/ObstacleCatalog.h"

#include "engine/core/GameObject.h"

namespace content::obstacles::models {

using eng::ShapeKind;
using game::Tag;
namespace {
const PartPalette& P = kStage1;
}

// 0, straight run at the group's speed: one crate-sized block.
void s1Block(eng::GameObject& root) {
    addPart(root, {"Block", {0.0f, groundY(1.0f)}, {1.0f, 1.0f}, ShapeKind::RoundedRect, P.main, P.accent});
}

// 1, speed 5: two spikes side by side.
void s1Spikes(eng::GameObject& root) {
    addPart(root, {"SpikeL", {-0.27f, groundY(0.85f)}, {0.55f, 0.85f}, ShapeKind::Triangle, P.second, P.accent});
    addPart(root, {"SpikeR", {0.27f, groundY(0.85f)}, {0.55f, 0.85f}, ShapeKind::Triangle, P.second, P.accent});
    addDecor(root, "Base", {0.0f, groundY(0.12f)}, {1.1f, 0.12f}, ShapeKind::Rect, P.decor);
}

// 2, speed 10: a low fast slab; the low height leaves a wide jump window.
void s1Dart(eng::GameObject& root) {
    addPart(root, {"Dart", {0.0f, groundY(0.5f)}, {1.0f, 0.5f}, ShapeKind::RoundedRect, P.main, P.second});
    addDecor(root, "Streak", {0.9f, groundY(0.5f)}, {0.8f, 0.1f}, ShapeKind::Rect, P.accent.withAlpha(0.5f));
    addDecor(root, "Streak2", {1.1f, groundY(0.3f)}, {0.6f, 0.08f}, ShapeKind::Rect, P.accent.withAlpha(0.35f));
}

// 3: a bounce pad, then a tall wall that vanishes when touched (solid "HoleTrap").
void s1PadWall(eng::GameObject& root) {
    addPad(root, -1.2f);
    addPart(root, {"Wall", {1.0f, groundY(2.6f)}, {0.7f, 2.6f}, ShapeKind::RoundedRect, kVanishColor, P.accent, Tag::HoleTrap});
}

// 4, the hole trap: a small crate rides ahead of the carried floor segment.
void s1HoleCrate(eng::GameObject& root) {
    addPart(root, {"Crate", {0.0f, groundY(0.7f)}, {0.8f, 0.7f}, ShapeKind::RoundedRect, P.second, P.accent});
    addWarningSign(root, {0.0f, groundY(0.7f) + 0.9f});
}

// 5, two alternatives (one hidden at random): a pillar to jump, or a low bar to run under.
void s1PillarOrBar(eng::GameObject& root) {
    eng::GameObject& a = addAlternative(root, "PillarSide");
    addPart(a, {"Pillar", {0.0f, groundY(1.3f)}, {0.6f, 1.3f}, ShapeKind::RoundedRect, P.main, P.accent});
    eng::GameObject& b = addAlternative(root, "BarSide");
    // Its underside clears a standing figure's head (y -0.3) by 0.5.
    addPart(b, {"Bar", {0.0f, localY(0.425f)}, {2.0f, 0.45f}, ShapeKind::RoundedRect, P.second, P.accent});
    addDecor(b, "Chain", {0.0f, localY(2.45f)}, {0.12f, 3.6f}, ShapeKind::Rect, P.decor, 0.0f, -2);
}

}  // namespace content::obstacles::models
