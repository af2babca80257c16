// Stage 6 models, the night sky: a shooting star that hops over the figure, a crystal under a
// deadly star, a low-or-high choice, a bounce pad before a cloud wall and the moon drone
// that fires from the top lane.
#include "content/ObstacleCatalog.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace content::obstacles::models {

using eng::ShapeKind;
using game::Tag;
namespace {
const PartPalette& P = kStage6;
}

// 0, curve run: the star skims the lane, hops over the figure's head and lands behind it.
void s6ShootingStar(eng::GameObject& root) {
    addDecor(root, "Tail", {0.75f, 0.0f}, {1.3f, 0.3f}, ShapeKind::RoundedRect, P.accent.withAlpha(0.4f));
    eng::GameObject& star =
        addPart(root, {"Star", {0.0f, 0.0f}, {0.8f, 0.8f}, ShapeKind::Polygon, P.main, P.accent, Tag::Obstacle, 2});
    star.getComponent<eng::SpriteRenderer>()->sprite.sides = 5;
}

// 1, speed 5: a crystal on the lane; far above it a deadly red star ("Die"), out of reach of
// any plain jump (its underside is at y 4.2, a jump's head peaks near 3.4).
void s6CrystalUnderStar(eng::GameObject& root) {
    addPart(root, {"Crystal", {0.0f, groundY(1.2f)}, {0.7f, 1.2f}, ShapeKind::Triangle, P.second, P.accent});
    eng::GameObject& die = addPart(root, {"RedStar", {0.0f, localY(4.6f)}, {0.8f, 0.8f}, ShapeKind::Polygon, kDeadlyColor, P.accent, Tag::Die});
    die.getComponent<eng::SpriteRenderer>()->sprite.sides = 5;
}

// 2, two alternatives (one hidden at random): a low hedge to jump, or a hanging moon bar to
// run under.
void s6LowOrHigh(eng::GameObject& root) {
    eng::GameObject& a = addAlternative(root, "LowSide");
    addPart(a, {"Hedge", {0.0f, groundY(0.7f)}, {1.6f, 0.7f}, ShapeKind::RoundedRect, P.second, P.accent});
    eng::GameObject& b = addAlternative(root, "HighSide");
    addPart(b, {"MoonBar", {0.0f, localY(0.45f)}, {1.8f, 0.5f}, ShapeKind::RoundedRect, P.main, P.accent});
    addDecor(b, "Thread", {0.0f, localY(2.5f)}, {0.06f, 3.6f}, ShapeKind::Rect, P.accent.withAlpha(0.6f), 0.0f, -2);
}

// 3, speed 5: a bounce pad, then a cloud wall that vanishes when touched (solid "HoleTrap").
void s6CloudWall(eng::GameObject& root) {
    addPad(root, -1.3f);
    addPart(root, {"Cloud", {1.0f, groundY(2.8f)}, {0.9f, 2.8f}, ShapeKind::RoundedRect, kVanishColor, P.accent, Tag::HoleTrap});
}

// 4, the hole trap: a fallen star rides ahead of the carried floor segment.
void s6HoleComet(eng::GameObject& root) {
    eng::GameObject& s = addPart(root, {"FallenStar", {0.0f, groundY(0.7f)}, {0.7f, 0.7f}, ShapeKind::Polygon, P.main, P.accent});
    s.getComponent<eng::SpriteRenderer>()->sprite.sides = 5;
    addWarningSign(root, {0.0f, groundY(0.7f) + 0.9f});
}

// 5, launcher on the top lane (it starts at (11, 6.5)): a moon drone that fires down at the
// figure. Its pass end clears every child of the model, so it is drawn on the model root.
void s6MoonDrone(eng::GameObject& root) {
    game::setTag(root, Tag::Obstacle);
    addLayer(root, ShapeKind::Circle, {1.6f, 1.6f}, P.accent.withAlpha(0.25f), -1);  // glow
    addLayer(root, ShapeKind::Circle, {1.0f, 1.0f}, P.accent);                        // moon
    addLayerRim(root, ShapeKind::Circle, {1.0f, 1.0f}, eng::Color::white());
    addLayer(root, ShapeKind::Circle, {0.3f, 0.3f}, P.second, 4);                     // eye
    auto& c = root.addComponent<eng::CircleCollider2D>();
    c.radius = 0.45f;
    c.isTrigger = true;
}

}  // namespace content::obstacles::models
