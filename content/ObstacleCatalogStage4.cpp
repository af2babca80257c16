// Stage 4 models, the factory: a press that drops onto the lane, crates under a spiked
// weight, a barrel that speeds up, a launcher drone and a turning three-armed gear.
#include "content/ObstacleCatalog.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"

namespace content::obstacles::models {

using eng::ShapeKind;
using game::Tag;
namespace {
const PartPalette& P = kStage4;
constexpr float kGearArm = 3.7f;

}  // namespace

// 0, drop run: a press rides ahead of the group and slams onto the lane past x -2.
void s4Press(eng::GameObject& root) {
    addFallingPart(root, {"Press", {kDropLead, groundY(1.0f)}, {1.0f, 1.0f}, ShapeKind::RoundedRect, P.second, P.accent, Tag::Obstacle, 2},
                   eng::Color{0, 0, 0, 0.35f});
}

// 1, speed 5: two stacked crates; a spiked weight hangs far above them ("Die": out of a jump's
// reach, only a figure thrown high by a pad could meet it).
void s4Crates(eng::GameObject& root) {
    addPart(root, {"CrateLow", {0.0f, groundY(0.65f)}, {1.0f, 0.65f}, ShapeKind::RoundedRect, P.main, P.accent});
    addPart(root, {"CrateTop", {0.0f, groundY(0.65f) + 0.62f}, {0.75f, 0.6f}, ShapeKind::RoundedRect, P.main, P.accent});
    addDecor(root, "Chain", {0.0f, localY(7.2f)}, {0.08f, 2.6f}, ShapeKind::Rect, P.decor, 0.0f, -2);
    eng::GameObject& w = addPart(root, {"Weight", {0.0f, localY(5.3f)}, {0.9f, 0.9f}, ShapeKind::Polygon, kDeadlyColor, P.accent, Tag::Die});
    w.getComponent<eng::SpriteRenderer>()->sprite.sides = 8;
}

// 2, speeds up to 15 past x 6: a rolling barrel.
void s4Barrel(eng::GameObject& root) {
    addPart(root, {"Barrel", {0.0f, groundY(0.9f)}, {0.9f, 0.9f}, ShapeKind::Circle, P.second, P.accent});
    addDecor(root, "Hoop", {0.0f, groundY(0.9f)}, {0.92f, 0.12f}, ShapeKind::Rect, P.decor, 0.0f, 2);
}

// 3, launcher: a drone at y 3 fires at the figure every 1.7 s. Its pass end clears every
// child of the model, so the drone is drawn on the model root itself.
void s4Drone(eng::GameObject& root) {
    game::setTag(root, Tag::Obstacle);
    addLayer(root, ShapeKind::RoundedRect, {1.3f, 0.6f}, P.main);
    addLayerRim(root, ShapeKind::RoundedRect, {1.3f, 0.6f}, P.accent);
    addLayer(root, ShapeKind::Rect, {1.7f, 0.08f}, P.decor, -1);     // rotor
    addLayer(root, ShapeKind::Circle, {0.32f, 0.32f}, P.second, 4);  // eye
    auto& c = root.addComponent<eng::BoxCollider2D>();
    c.size = {1.1f, 0.5f};
    c.isTrigger = true;
}

// 4, the hole trap: a grate block rides ahead of the carried floor segment.
void s4HoleGrate(eng::GameObject& root) {
    addPart(root, {"Grate", {0.0f, groundY(0.6f)}, {0.9f, 0.6f}, ShapeKind::Rect, P.decor, P.accent});
    addWarningSign(root, {0.0f, groundY(0.6f) + 0.85f});
}

// 5, spinning run: three arms turn about the hub; their tips sweep the lane one after another.
void s4Gear(eng::GameObject& root) {
    addDecor(root, "Hub", {0.0f, 0.0f}, {0.9f, 0.9f}, ShapeKind::Polygon, P.main, 0.0f, 1);
    const char* tips[3] = {"TipA", "TipB", "TipC"};
    for (int i = 0; i < 3; ++i) {
        const float deg = -90.0f + kGearPhase + 120.0f * static_cast<float>(i);
        const eng::Vec2 dir = direction(deg);
        addDecor(root, "Arm", dir * (kGearArm * 0.5f), {0.2f, kGearArm}, ShapeKind::Rect, P.decor, deg + 90.0f, -2);
        addPart(root, {tips[i], dir * kGearArm, {0.7f, 0.7f}, ShapeKind::Polygon, P.second, P.accent, Tag::Obstacle, 0, deg});
    }
}

}  // namespace content::obstacles::models
