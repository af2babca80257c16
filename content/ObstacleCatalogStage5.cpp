// Stage 5 models, frost: an icicle that comes down diagonally, an ice patch that freezes the
// figure, a falling ice block, the blizzard that dims the view, and a snowman.
#include "content/ObstacleCatalog.h"

#include "engine/core/GameObject.h"

namespace content::obstacles::models {

using eng::ShapeKind;
using game::Tag;
namespace {
const PartPalette& P = kStage5;
}

// 0, diagonal run: an icicle pointing the way it flies, hanging 1 below the group origin.
void s5Icicle(eng::GameObject& root) {
    addPart(root, {"Icicle", {0.0f, -1.0f}, {0.55f, 1.1f}, ShapeKind::Triangle, P.main, P.accent, Tag::Obstacle, 2, 115.0f});
    addDecor(root, "Sparkle", {0.6f, -0.7f}, {0.5f, 0.12f}, ShapeKind::RoundedRect, P.accent.withAlpha(0.5f), -25.0f);
}

// 1, speed 5: an ice patch on the floor ("Ice"): jump it or stand frozen for 2.5 s.
void s5IcePatch(eng::GameObject& root) {
    addIce(root, 0.0f, 1.4f);
    addDecor(root, "Frost", {0.0f, groundY(0.28f) + 0.35f}, {0.25f, 0.25f}, ShapeKind::Polygon, P.accent.withAlpha(0.6f), 0.0f, 1);
}

// 2, drop run: an ice block rides ahead and drops onto the lane past x -2.
void s5FallingBlock(eng::GameObject& root) {
    addFallingPart(root, {"IceBlock", {kDropLead, groundY(0.9f)}, {0.9f, 0.9f}, ShapeKind::RoundedRect, P.second, P.accent, Tag::Obstacle, 2},
                   eng::Color{0.1f, 0.2f, 0.35f, 0.35f});
}

// 3, vision: a slow storm cloud at the height of a jump; snow falls from it and the view dims.
void s5Blizzard(eng::GameObject& root) {
    eng::GameObject& cloud =
        addPart(root, {"Cloud", {0.0f, 0.0f}, {1.6f, 0.8f}, ShapeKind::RoundedRect, eng::Color{0.85f, 0.9f, 0.98f}, P.main});
    addDecor(cloud, "Puff", {-0.45f, 0.3f}, {0.8f, 0.7f}, ShapeKind::Circle, eng::Color{0.9f, 0.94f, 1.0f}, 0.0f, 1);
    addDecor(cloud, "Puff2", {0.4f, 0.25f}, {0.7f, 0.6f}, ShapeKind::Circle, eng::Color{0.9f, 0.94f, 1.0f}, 0.0f, 1);
    const StreamDesc snow{.particle = 0.12f, .maxParticles = 48, .rate = 18.0f, .lifetime = 1.4f, .speed = 2.0f,
                          .direction = -100.0f, .spread = 40.0f, .endSize = 0.8f, .startAlpha = 0.9f};
    addStream(root, "Snow", {0.0f, -0.4f}, snow);
}

// 4, the hole trap: a snow drift rides ahead of the carried floor segment.
void s5HoleDrift(eng::GameObject& root) {
    addPart(root, {"Drift", {0.0f, groundY(0.55f)}, {1.1f, 0.55f}, ShapeKind::RoundedRect, eng::Color{0.92f, 0.96f, 1.0f}, P.main});
    addWarningSign(root, {0.0f, groundY(0.55f) + 0.8f});
}

// 5, straight run at the group's speed: a snowman, two balls stacked (1.35 tall).
void s5Snowman(eng::GameObject& root) {
    addPart(root, {"Belly", {0.0f, groundY(0.8f)}, {0.8f, 0.8f}, ShapeKind::Circle, eng::Color{0.95f, 0.97f, 1.0f}, P.main});
    eng::GameObject& head =
        addPart(root, {"Head", {0.0f, groundY(0.8f) + 0.62f}, {0.55f, 0.55f}, ShapeKind::Circle, eng::Color{0.95f, 0.97f, 1.0f}, P.main});
    addDecor(head, "Nose", {-0.28f, 0.0f}, {0.14f, 0.3f}, ShapeKind::Triangle, eng::Color{1.0f, 0.55f, 0.15f}, 90.0f, 2);
}

}  // namespace content::obstacles::models
