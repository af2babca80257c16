// The obstacle model catalogues of the seven stages, the projectile template and the part
// builders they are made of.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "content/ObstacleTuning.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/obstacles/ObstacleData.h"
#include "game/run/Tag.h"

namespace content::obstacles {

// The catalogue of a stage (scene index 1..6 fixed, 7 random); made once, then shared.
const game::ObstacleData& obstacleCatalog(int sceneIndex);
// The waypoints of the stages that run curves (3 and 6); empty for the others.
std::vector<eng::Vec3> curvePoints(int sceneIndex);
// The projectile fired by the launcher models.
const eng::ObjectTemplate& projectileTemplate();

// ---- part builders (used by the per-stage model builders) -----------------------------------
struct PartDesc {
    const char* name = "Part";
    eng::Vec2 pos{};                 // local, in group space
    eng::Vec2 size{1.0f, 1.0f};
    eng::ShapeKind kind = eng::ShapeKind::RoundedRect;
    eng::Color fill{};
    eng::Color accent{};
    game::Tag tag = game::Tag::Obstacle;  // Obstacle, HoleTrap or Die
    int modelType = 0;               // ObstacleModel type (1 gravity, 2 effect follows)
    float rotation = 0.0f;
};

// A tagged part with its sprite, collider, ObstacleModel and its burst placed as a sibling.
eng::GameObject& addPart(eng::GameObject& parent, const PartDesc& d);
// The outline every harmful thing wears: a dark ring with a light line inside it. Whatever
// the look behind, one of the two stands out: the dark one against light skies, the
// light one against dark and middling ones.
void addRim(eng::GameObject& part, eng::ShapeKind kind, eng::Vec2 size, eng::Color light);
// A harmless sprite.
eng::GameObject& addDecor(eng::GameObject& parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                          eng::ShapeKind kind, eng::Color color, float rotation = 0.0f, int sortOffset = -1);
// A harmless warning sign over a trap: a yellow triangle of 0.5 units centred at `pos`
// with an exclamation mark (its bar and its dot) on it.
eng::GameObject& addWarningSign(eng::GameObject& parent, eng::Vec2 pos);
// A bounce pad ("Up", trigger) standing on the floor at local x.
eng::GameObject& addPad(eng::GameObject& parent, float x);
// An ice patch ("Ice", trigger) on the floor at local x.
eng::GameObject& addIce(eng::GameObject& parent, float x, float width);
// The unit vector at the given angle (degrees, counter-clockwise from +x).
inline eng::Vec2 direction(float degrees) {
    const float rad = degrees * 3.14159265f / 180.0f;
    return {std::cos(rad), std::sin(rad)};
}
// Local y of a ground part's centre of the given height.
inline float groundY(float height) { return kGroundLocalY + height * 0.5f; }
// Local y (group space, origin y 3) of a world height.
inline float localY(float worldY) { return worldY - kSpawnPoint.y; }
// A part that rides ahead and drops onto the lane when the model's controller is enabled,
// with its shadow on the floor; adds the (disabled) drop controller to the model root.
void addFallingPart(eng::GameObject& root, const PartDesc& d, eng::Color shadow);
// A steady stream of particles that runs while its model is shown (dust, snow).
struct StreamDesc {
    float particle = 0.2f;  // particle diameter
    int maxParticles = 40;
    float rate = 12.0f;     // particles per second
    float lifetime = 1.0f;
    float speed = 1.0f;
    float direction = 90.0f;
    float spread = 60.0f;
    float startSize = 1.0f;
    float endSize = 1.0f;
    float startAlpha = 1.0f;
    eng::Color color{1.0f, 1.0f, 1.0f};
};
eng::ParticleEffect& addStream(eng::GameObject& parent, const char* name, eng::Vec2 pos, const StreamDesc& d);
// One more sprite layer on an object that draws itself (a launcher's model root, whose
// children its pass end destroys); sortOffset is relative to the obstacle layer.
eng::SpriteRenderer& addLayer(eng::GameObject& o, eng::ShapeKind kind, eng::Vec2 size, eng::Color color, int sortOffset = 0);
// The same outline as addRim, as layers on an object that draws itself.
void addLayerRim(eng::GameObject& o, eng::ShapeKind kind, eng::Vec2 size, eng::Color light);
// An empty child used as one alternative of a two-way model.
eng::GameObject& addAlternative(eng::GameObject& parent, const char* name);

// ---- model builders, by stage ----------------------------------------------------------------
namespace models {
void s1Block(eng::GameObject& root);
void s1Spikes(eng::GameObject& root);
void s1Dart(eng::GameObject& root);
void s1PadWall(eng::GameObject& root);
void s1HoleCrate(eng::GameObject& root);
void s1PillarOrBar(eng::GameObject& root);

void s2Boulder(eng::GameObject& root);
void s2Rubble(eng::GameObject& root);
void s2FallingRock(eng::GameObject& root);
void s2CrumbleWall(eng::GameObject& root);
void s2HoleSlab(eng::GameObject& root);
void s2Earthquake(eng::GameObject& root);

void s3Windmill(eng::GameObject& root);
void s3Rocket(eng::GameObject& root);
void s3Comet(eng::GameObject& root);
void s3GravityOrb(eng::GameObject& root);
void s3HoleNode(eng::GameObject& root);
void s3Eye(eng::GameObject& root);

void s4Press(eng::GameObject& root);
void s4Crates(eng::GameObject& root);
void s4Barrel(eng::GameObject& root);
void s4Drone(eng::GameObject& root);
void s4HoleGrate(eng::GameObject& root);
void s4Gear(eng::GameObject& root);

void s5Icicle(eng::GameObject& root);
void s5IcePatch(eng::GameObject& root);
void s5FallingBlock(eng::GameObject& root);
void s5Blizzard(eng::GameObject& root);
void s5HoleDrift(eng::GameObject& root);
void s5Snowman(eng::GameObject& root);

void s6ShootingStar(eng::GameObject& root);
void s6CrystalUnderStar(eng::GameObject& root);
void s6LowOrHigh(eng::GameObject& root);
void s6CloudWall(eng::GameObject& root);
void s6HoleComet(eng::GameObject& root);
void s6MoonDrone(eng::GameObject& root);
}  // namespace models

}  // namespace content::obstacles
