// Stage 3 models, neon: a spinning windmill, a rocket that fires up, a comet on a curve, the
// violet gravity orb that doubles gravity while it crosses, and the eye that dims the view.
#include "content/ObstacleCatalog.h"

#include "engine/anim/ParticleEffect.h"
#include "engine/core/GameObject.h"
#include "game/obstacles/GravityObstacle.h"

namespace content::obstacles::models {

using eng::ShapeKind;
using game::Tag;
namespace {
const PartPalette& P = kStage3;
constexpr float kArm = 3.6f;  // hub (y 3) to tip: the low tip sweeps the running lane
}

// 0, spinning run: two blades turn about the hub; only their tips hurt.
void s3Windmill(eng::GameObject& root) {
    const char* arms[2] = {"ArmDown", "ArmUp"};
    const char* tips[2] = {"TipDown", "TipUp"};
    for (int i = 0; i < 2; ++i) {
        const float deg = -90.0f + kWindmillPhase + 180.0f * static_cast<float>(i);
        const eng::Vec2 dir = direction(deg);
        addDecor(root, arms[i], dir * (kArm * 0.5f), {0.18f, kArm}, ShapeKind::Rect, P.decor, deg + 90.0f, -2);
        addPart(root, {tips[i], dir * kArm, {0.75f, 0.75f}, ShapeKind::Circle, P.main, P.accent});
    }
    addDecor(root, "Hub", {0.0f, 0.0f}, {0.7f, 0.7f}, ShapeKind::Circle, P.second);
}

// 1, speeds up to 15 past x 6: a low rocket.
void s3Rocket(eng::GameObject& root) {
    addPart(root, {"Nose", {-0.55f, groundY(0.7f)}, {0.45f, 0.7f}, ShapeKind::Triangle, P.accent, P.main, Tag::Obstacle, 0, 90.0f});
    addPart(root, {"Body", {0.15f, groundY(0.7f)}, {0.9f, 0.7f}, ShapeKind::RoundedRect, P.main, P.accent});
    addDecor(root, "Flame", {0.85f, groundY(0.7f)}, {0.5f, 0.45f}, ShapeKind::Triangle, P.second.withAlpha(0.8f), -90.0f);
}

// 2, curve run along the stage's waypoints: a comet with a tail.
void s3Comet(eng::GameObject& root) {
    addDecor(root, "Tail", {0.7f, 0.0f}, {1.2f, 0.35f}, ShapeKind::RoundedRect, P.accent.withAlpha(0.4f));
    addPart(root, {"Comet", {0.0f, 0.0f}, {0.8f, 0.8f}, ShapeKind::Circle, P.accent, P.second, Tag::Obstacle, 2});
}

// 3, gravity: a slow turning orb high over the lane. Its two satellites are gravity parts and
// its core carries the gravity duty too; knocking any of them out ends the doubled gravity.
void s3GravityOrb(eng::GameObject& root) {
    addDecor(root, "Halo", {0.0f, 0.0f}, {2.6f, 2.6f}, ShapeKind::Circle, kGravityGlow, 0.0f, -2);
    eng::GameObject& core = addPart(root, {"Core", {0.0f, 0.0f}, {0.8f, 0.8f}, ShapeKind::Circle, kGravityColor, P.accent});
    core.addComponent<game::GravityObstacle>();
    for (int side = -1; side <= 1; side += 2) {
        const float x = 0.95f * static_cast<float>(side);
        eng::GameObject& sat = addPart(root, {side < 0 ? "SatelliteL" : "SatelliteR", {x, 0.0f}, {0.55f, 0.55f},
                                              ShapeKind::RoundedRect, kGravityColor, P.accent, Tag::Obstacle, 1});
        // Arrows pointing down: the pull is doubled.
        addDecor(sat, "Arrow", {0.0f, -0.05f}, {0.3f, 0.25f}, ShapeKind::Triangle, eng::Color{1, 1, 1, 0.9f}, 180.0f, 2);
    }
}

// 4, the hole trap: a neon node rides ahead of the carried floor segment.
void s3HoleNode(eng::GameObject& root) {
    addPart(root, {"Node", {0.0f, groundY(0.7f)}, {0.7f, 0.7f}, ShapeKind::Polygon, P.second, P.accent});
    addWarningSign(root, {0.0f, groundY(0.7f) + 0.9f});
}

// 5, vision: a slow eye drifts across at head height of a jump; the view dims meanwhile.
void s3Eye(eng::GameObject& root) {
    addDecor(root, "Glow", {0.0f, 0.0f}, {2.0f, 1.2f}, ShapeKind::Circle, P.second.withAlpha(0.25f), 0.0f, -2);
    eng::GameObject& eye =
        addPart(root, {"Eye", {0.0f, 0.0f}, {1.2f, 0.75f}, ShapeKind::Circle, eng::Color{0.95f, 0.95f, 1.0f}, P.second});
    addDecor(eye, "Iris", {-0.1f, 0.0f}, {0.42f, 0.42f}, ShapeKind::Circle, P.main, 0.0f, 2);
    addDecor(eye, "Pupil", {-0.12f, 0.0f}, {0.18f, 0.18f}, ShapeKind::Circle, eng::Color{0.05f, 0.02f, 0.1f}, 0.0f, 3);
}

}  // namespace content::obstacles::models
