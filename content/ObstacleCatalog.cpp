// The part builders shared by every stage's models, the projectile template and the seven
// catalogues (the fixed stages' six models and the random stage's seventeen).
#include "content/ObstacleCatalog.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/obstacles/ObstacleModel.h"

namespace content::obstacles {

namespace {

// Each call adds another renderer and does not reuse one already there, so calls on the same
// object stack layers, as the projectile does with its discs. The corner radius follows the
// shorter side: a 1.1 by 0.3 pad gets 0.3 * 0.18 = 0.054. The returned reference lets a caller
// adjust the sprite afterwards, which is how addRim turns a filled shape into an outline.
eng::SpriteRenderer& addSprite(eng::GameObject& o, eng::ShapeKind kind, eng::Vec2 size, eng::Color c, int sort) {
    auto& r = o.addComponent<eng::SpriteRenderer>();
    r.sprite.kind = kind;
    r.sprite.size = size;
    r.sprite.cornerRadius = std::min(size.x, size.y) * 0.18f;
    r.color = c;
    r.sortOrder = sort;
    return r;
}

// The burst played when its part is knocked out; a sibling, so it shows with the part gone.
eng::ParticleEffect& addBurst(eng::GameObject& parent, const std::string& name, eng::Vec2 pos, eng::Color c) {
    eng::GameObject& fxObj = parent.engine().createObject(name, &parent);
    fxObj.setLocalPosition({pos.x, pos.y, 0.0f});
    auto& fx = fxObj.addComponent<eng::ParticleEffect>();
    fx.shape = {eng::ShapeKind::Rect, {kBurstParticle, kBurstParticle}};
    fx.sortOrder = layout::kSortEffects;
    // The cap sits four above the burst count, so one full burst fits under it.
    fx.maxParticles = kBurstCount + 4;
    fx.burstCount = kBurstCount;
    // With no steady rate, the particles come from the burst alone.
    fx.emissionRate = 0.0f;
    fx.duration = 0.05f;
    fx.lifetime = kBurstLifetime;
    fx.speed = kBurstSpeed;
    fx.spread = 360.0f;
    fx.startSize = 1.2f;
    fx.endSize = 0.2f;
    fx.gravity = 6.0f;
    fx.spinSpeed = 360.0f;
    fx.followObject = false;
    fx.setStartColor(c);
    return fx;
}

}  // namespace

void addRim(eng::GameObject& part, eng::ShapeKind kind, eng::Vec2 size, eng::Color light) {
    // The light line is a wider ring under the dark one, so it shows just inside it on
    // every shape, triangles included.
    eng::GameObject& inner = part.engine().createObject("RimLight", &part);
    // The light ring is as wide as both rims together. The dark ring, sorted one step above,
    // covers the outer kPartRimWidth of it and leaves kPartRimLightWidth showing. Swapping the two
    // sort offsets would hide the dark ring.
    addSprite(inner, kind, size, light.withAlpha(1.0f), layout::kSortObstacle + 2).sprite.outline = kPartRimWidth + kPartRimLightWidth;
    eng::GameObject& rim = part.engine().createObject("Rim", &part);
    addSprite(rim, kind, size, kPartRim, layout::kSortObstacle + 3).sprite.outline = kPartRimWidth;
}

namespace {

eng::Color mix(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

// Polygons count as circles here, so addPart gives rocks and nodes a round collider.
bool isCircle(eng::ShapeKind k) { return k == eng::ShapeKind::Circle || k == eng::ShapeKind::Polygon; }

}  // namespace

// Position and rotation are local to the parent, so decor hung on a part moves and turns with it.
// It gets neither tag nor collider. The sort offset counts from the obstacle layer: the default of
// -1 puts it behind the parts, while something drawn on a part's face needs a positive one.
eng::GameObject& addDecor(eng::GameObject& parent, const char* name, eng::Vec2 pos, eng::Vec2 size, eng::ShapeKind kind,
                          eng::Color color, float rotation, int sortOffset) {
    eng::GameObject& o = parent.engine().createObject(name, &parent);
    o.setLocalPosition({pos.x, pos.y, 0.0f});
    o.setLocalEuler({0.0f, 0.0f, rotation});
    addSprite(o, kind, size, color, layout::kSortObstacle + sortOffset);
    return o;
}

eng::GameObject& addWarningSign(eng::GameObject& parent, eng::Vec2 pos) {
    eng::GameObject& sign = addDecor(parent, "Sign", pos, {0.5f, 0.5f}, eng::ShapeKind::Triangle, kWarnYellow);
    // The triangle sits at the default offset of -1, so the mark uses 0 to show on top of it. The
    // bar covers y -0.05 to 0.12 and the dot -0.1725 to -0.0975, which leaves a gap of 0.0475
    // between them.
    addDecor(sign, "Bar", {0.0f, 0.035f}, {0.07f, 0.17f}, eng::ShapeKind::Rect, kPitColor, 0.0f, 0);
    addDecor(sign, "Dot", {0.0f, -0.135f}, {0.075f, 0.075f}, eng::ShapeKind::Circle, kPitColor, 0.0f, 0);
    return sign;
}

// Builds the part in layers above kSortObstacle: the fill at 0, the shine at 1, the rims at 2 and
// 3. Shine and rims are children of the part and go where it goes, while the burst hangs on the
// parent. The part is returned so that a builder can add to it, as the gravity orb does with its
// core and satellites.
eng::GameObject& addPart(eng::GameObject& parent, const PartDesc& d) {
    eng::Engine& e = parent.engine();
    eng::GameObject& p = e.createObject(d.name, &parent);
    game::setTag(p, d.tag);
    p.setLocalPosition({d.pos.x, d.pos.y, 0.0f});
    p.setLocalEuler({0.0f, 0.0f, d.rotation});
    addSprite(p, d.kind, d.size, d.fill, layout::kSortObstacle);

    // A lighter inner shape gives the flat parts some depth.
    eng::GameObject& shine = e.createObject("Shine", &p);
    // Half the size and shifted up and to the left, the shine stays within the outline: on a 1 by
    // 1 block it covers x -0.33 to 0.17 and y -0.15 to 0.35.
    shine.setLocalPosition({-d.size.x * 0.08f, d.size.y * 0.1f, 0.0f});
    addSprite(shine, d.kind, {d.size.x * 0.5f, d.size.y * 0.5f}, d.accent.withAlpha(0.55f), layout::kSortObstacle + 1);
    addRim(p, d.kind, d.size, mix(d.accent, eng::Color::white(), 0.5f));

    // HoleTrap and Die parts get colliders that block; the others are triggers, which report
    // contact without stopping the figure.
    const bool solid = d.tag == game::Tag::HoleTrap || d.tag == game::Tag::Die;
    if (isCircle(d.kind)) {
        auto& c = p.addComponent<eng::CircleCollider2D>();
        // The shorter side sets the radius, so a wide shape is hit only around its middle: the 1.2
        // by 0.75 eye gets 0.375 * kColliderShrink, and its far left and right ends do not count.
        c.radius = std::min(d.size.x, d.size.y) * 0.5f * kColliderShrink;
        c.isTrigger = !solid;
    } else if (d.kind == eng::ShapeKind::Triangle) {
        auto& c = p.addComponent<eng::BoxCollider2D>();
        // A box as large as the sprite would hit in the empty corners beside the tip, so this one
        // is narrow and sits low. For a 0.55 by 0.85 spike it is 0.3025 by 0.6375, centred 0.102
        // below the middle: it reaches almost to the base but stops about 0.21 short of the tip.
        c.size = {d.size.x * 0.55f, d.size.y * 0.75f};
        c.offset = {0.0f, -d.size.y * 0.12f};
        c.isTrigger = !solid;
    } else {
        auto& c = p.addComponent<eng::BoxCollider2D>();
        c.size = {d.size.x * kColliderShrink, d.size.y * kColliderShrink};
        c.isTrigger = !solid;
    }

    // A Die part gets no ObstacleModel and no burst.
    if (d.tag == game::Tag::Obstacle || d.tag == game::Tag::HoleTrap) {
        // The burst is placed at d.pos because it shares the part's parent, and that position is
        // local to the parent. Its name comes from the part's, for example "Rock" gives "RockFX".
        auto& fx = addBurst(parent, std::string(d.name) + "FX", d.pos, d.accent);
        auto& m = p.addComponent<game::ObstacleModel>();
        m.type = d.modelType;
        m._particle = &fx;
    }
    return p;
}

// The pad's centre is raised by half its height, so its underside rests on the floor. The trigger
// is 0.1 narrower than the sprite and 0.05 taller, so it rises 0.025 above the visible top.
eng::GameObject& addPad(eng::GameObject& parent, float x) {
    eng::GameObject& pad = parent.engine().createObject("Pad", &parent);
    game::setTag(pad, game::Tag::Up);
    pad.setLocalPosition({x, groundY(0.3f), 0.0f});
    addSprite(pad, eng::ShapeKind::RoundedRect, {1.1f, 0.3f}, kPadColor, layout::kSortObstacle);
    auto& c = pad.addComponent<eng::BoxCollider2D>();
    c.size = {1.0f, 0.35f};
    c.isTrigger = true;
    // The two chevrons shrink and fade with height, alpha 0.7 and then 0.4, to point upwards.
    addDecor(pad, "Chevron", {0.0f, 0.45f}, {0.55f, 0.4f}, eng::ShapeKind::Triangle, kPadColor.withAlpha(0.7f), 0.0f, 1);
    addDecor(pad, "Chevron2", {0.0f, 0.85f}, {0.4f, 0.3f}, eng::ShapeKind::Triangle, kPadColor.withAlpha(0.4f), 0.0f, 1);
    return pad;
}

// The trigger covers 90% of the width, so a patch 2 wide acts over 1.8 and its outer 0.1 on each
// side is only drawn. The glints scale in length and position with the width but keep their
// height, so they stay on the patch whatever its width.
eng::GameObject& addIce(eng::GameObject& parent, float x, float width) {
    eng::GameObject& ice = parent.engine().createObject("Ice", &parent);
    game::setTag(ice, game::Tag::Ice);
    ice.setLocalPosition({x, groundY(0.28f), 0.0f});
    addSprite(ice, eng::ShapeKind::RoundedRect, {width, 0.28f}, kIceColor, layout::kSortObstacle);
    auto& c = ice.addComponent<eng::BoxCollider2D>();
    c.size = {width * 0.9f, 0.3f};
    c.isTrigger = true;
    addRim(ice, eng::ShapeKind::RoundedRect, {width, 0.28f}, eng::Color::white());
    addDecor(ice, "Glint", {-width * 0.25f, 0.02f}, {width * 0.3f, 0.08f}, eng::ShapeKind::Rect, eng::Color{1, 1, 1, 0.9f}, 0.0f, 1);
    addDecor(ice, "Glint2", {width * 0.2f, 0.05f}, {width * 0.12f, 0.06f}, eng::ShapeKind::Rect, eng::Color{1, 1, 1, 0.8f}, 0.0f, 1);
    return ice;
}

namespace {
// The fall of the part named `target`: made the first time a model with that part is
// built, shared by every later one.
eng::SharedClip dropClip(const char* target) {
    // The target name is the only key. That is enough because drop height and time are the same
    // constants for every part; if they came to differ per part, they would have to join the key.
    static std::vector<std::pair<std::string, eng::SharedClip>> made;
    for (const auto& [name, clip] : made)
        if (name == target) return clip;
    eng::AnimClip drop;
    drop.name = "Drop";
    drop.length = kDropTime;
    drop.loop = false;
    // The keys lower the part from kDropHeight to a quarter of it at 70% of the time, then to
    // zero. The last offset has to be zero, or the part would come to rest away from d.pos and its
    // shadow.
    drop.curves.push_back({target, eng::AnimProperty::PositionOffset,
                           {{0.0f, 0.0f, kDropHeight}, {kDropTime * 0.7f, 0.0f, kDropHeight * 0.25f}, {kDropTime, 0.0f, 0.0f}}});
    made.emplace_back(target, eng::shareClip(std::move(drop)));
    return made.back().second;
}
}  // namespace

void addFallingPart(eng::GameObject& root, const PartDesc& d, eng::Color shadow) {
    // The shadow on the floor tells where the part will land.
    addDecor(root, "Shadow", {d.pos.x, kGroundLocalY + 0.04f}, {d.size.x * 1.1f, 0.12f}, eng::ShapeKind::RoundedRect, shadow,
             0.0f, -2);
    // The part is built at its landing place; the height comes only from the clip's offset. The
    // shadow and the burst are separate children that the clip does not target, so they stay at
    // the landing place.
    addPart(root, d);
    // It waits kDropHeight above its landing place and falls once the group enables the
    // controller; the template keeps the controller disabled until then.
    auto& anim = root.addComponent<eng::Animator>();
    // The clip finds its part by name, so it must be given the same d.name that addPart used for
    // the child.
    anim.clips.push_back(dropClip(d.name));
    anim.initialState = "Drop";
    anim.setEnabled(false);
}

// The number of live particles settles near rate times lifetime: the earthquake's dust has 12 *
// 1.2, about 14, well under the default cap of 40. A stream whose product exceeds maxParticles is
// held back by the cap.
eng::ParticleEffect& addStream(eng::GameObject& parent, const char* name, eng::Vec2 pos, const StreamDesc& d) {
    eng::GameObject& o = parent.engine().createObject(name, &parent);
    o.setLocalPosition({pos.x, pos.y, 0.0f});
    auto& fx = o.addComponent<eng::ParticleEffect>();
    fx.shape = {eng::ShapeKind::Circle, {d.particle, d.particle}};
    fx.sortOrder = layout::kSortEffects;
    fx.maxParticles = d.maxParticles;
    fx.emissionRate = d.rate;
    fx.duration = 0.0f;  // runs until its model is hidden
    fx.lifetime = d.lifetime;
    fx.speed = d.speed;
    fx.direction = d.direction;
    fx.spread = d.spread;
    fx.startSize = d.startSize;
    fx.endSize = d.endSize;
    fx.startAlpha = d.startAlpha;
    // Particles fade to nothing over their life, so they do not pop out at the end.
    fx.endAlpha = 0.0f;
    fx.followObject = true;
    fx.playOnEnable = true;
    fx.setStartColor(d.color);
    return fx;
}

// Puts the renderer on the object itself and creates no child. Unlike addSprite it does not set a
// corner radius, so the sprite keeps its default one.
eng::SpriteRenderer& addLayer(eng::GameObject& o, eng::ShapeKind kind, eng::Vec2 size, eng::Color color, int sortOffset) {
    auto& r = o.addComponent<eng::SpriteRenderer>();
    r.sprite = {kind, size};
    r.color = color;
    r.sortOrder = layout::kSortObstacle + sortOffset;
    return r;
}

// Uses offsets 2 and 3 like addRim, so layers meant to lie under the outline belong at 1 or lower.
void addLayerRim(eng::GameObject& o, eng::ShapeKind kind, eng::Vec2 size, eng::Color light) {
    addLayer(o, kind, size, light.withAlpha(1.0f), 2).sprite.outline = kPartRimWidth + kPartRimLightWidth;
    addLayer(o, kind, size, kPartRim, 3).sprite.outline = kPartRimWidth;
}

// The child gets no position of its own, so parts under it use the same group coordinates as parts
// placed directly on the root.
eng::GameObject& addAlternative(eng::GameObject& parent, const char* name) {
    return parent.engine().createObject(name, &parent);
}

// ---- the projectile --------------------------------------------------------------------------

const eng::ObjectTemplate& projectileTemplate() {
    // The bullet carries the Obstacle tag but, unlike an addPart obstacle, has no ObstacleModel
    // and no burst.
    static const eng::ObjectTemplate tpl{"Bullet", [](eng::GameObject& root) {
        game::setTag(root, game::Tag::Obstacle);
        auto& rb = root.addComponent<eng::Rigidbody2D>();
        rb.bodyType = eng::BodyType::Dynamic;
        rb.mass = 1.0f;
        // A dynamic body would otherwise fall out of its line of flight.
        rb.setGravityScale(0.0f);
        auto& c = root.addComponent<eng::CircleCollider2D>();
        // The collider is 85% of the solid disc's radius. The glow, 1.6 times as wide as that
        // disc, is only for show and does not hit.
        c.radius = kBulletRadius * 0.85f;
        c.isTrigger = true;
        addSprite(root, eng::ShapeKind::Circle, {kBulletRadius * 3.2f, kBulletRadius * 3.2f}, kBulletGlow, layout::kSortObstacle);
        addSprite(root, eng::ShapeKind::Circle, {kBulletRadius * 2.0f, kBulletRadius * 2.0f}, kBulletColor, layout::kSortObstacle + 1);
        addRim(root, eng::ShapeKind::Circle, {kBulletRadius * 2.0f, kBulletRadius * 2.0f}, eng::Color{1, 0.95f, 0.8f});
        addSprite(root, eng::ShapeKind::Circle, {kBulletRadius * 0.9f, kBulletRadius * 0.9f}, eng::Color{1, 0.95f, 0.8f}, layout::kSortObstacle + 2);
    }};
    return tpl;
}

// ---- the catalogues -----------------------------------------------------------------------------

namespace {
using Builder = void (*)(eng::GameObject&);
// The position in the list becomes the type index, so inserting or reordering entries renumbers
// the types behind them.
game::ObstacleData makeCatalogue(std::initializer_list<std::pair<const char*, Builder>> list) {
    std::vector<eng::ObjectTemplate> v;
    for (const auto& [name, fn] : list) v.push_back(eng::ObjectTemplate{name, fn});
    return game::ObstacleData(std::move(v));
}
}  // namespace

// The first call creates all seven catalogues, whichever index it asks for, and later calls return
// references to the same objects, which stay valid while the program runs. A type index has
// meaning only within its own catalogue: Rocket is 1 in stage 3 but 2 in the random stage.
const game::ObstacleData& obstacleCatalog(int sceneIndex) {
    using namespace models;
    // Type index order is the stage programs' order: pattern and hazard of each type are fixed.
    static const game::ObstacleData stage1 = makeCatalogue({
        {"Block", s1Block}, {"Spikes", s1Spikes}, {"Dart", s1Dart},
        {"PadWall", s1PadWall}, {"HoleCrate", s1HoleCrate}, {"PillarOrBar", s1PillarOrBar}});
    static const game::ObstacleData stage2 = makeCatalogue({
        {"Boulder", s2Boulder}, {"Rubble", s2Rubble}, {"FallingRock", s2FallingRock},
        {"CrumbleWall", s2CrumbleWall}, {"HoleSlab", s2HoleSlab}, {"Earthquake", s2Earthquake}});
    static const game::ObstacleData stage3 = makeCatalogue({
        {"Windmill", s3Windmill}, {"Rocket", s3Rocket}, {"Comet", s3Comet},
        {"GravityOrb", s3GravityOrb}, {"HoleNode", s3HoleNode}, {"Eye", s3Eye}});
    static const game::ObstacleData stage4 = makeCatalogue({
        {"Press", s4Press}, {"Crates", s4Crates}, {"Barrel", s4Barrel},
        {"Drone", s4Drone}, {"HoleGrate", s4HoleGrate}, {"Gear", s4Gear}});
    static const game::ObstacleData stage5 = makeCatalogue({
        {"Icicle", s5Icicle}, {"IcePatch", s5IcePatch}, {"FallingBlock", s5FallingBlock},
        {"Blizzard", s5Blizzard}, {"HoleDrift", s5HoleDrift}, {"Snowman", s5Snowman}});
    static const game::ObstacleData stage6 = makeCatalogue({
        {"ShootingStar", s6ShootingStar}, {"CrystalUnderStar", s6CrystalUnderStar}, {"LowOrHigh", s6LowOrHigh},
        {"CloudWall", s6CloudWall}, {"HoleComet", s6HoleComet}, {"MoonDrone", s6MoonDrone}});
    // The random stage borrows the fixed stages' models in its own order and hazards.
    static const game::ObstacleData random = makeCatalogue({
        {"PillarOrBar", s1PillarOrBar},   // 0 two alternatives
        {"FallingRock", s2FallingRock},   // 1 diagonal
        {"Rocket", s3Rocket},             // 2 speeds up past x 6
        {"Block", s1Block},               // 3
        {"HoleCrate", s1HoleCrate},       // 4 hole trap
        {"Snowman", s5Snowman},           // 5
        {"Spikes", s1Spikes},             // 6
        {"Windmill", s3Windmill},         // 7 spinning
        {"GravityOrb", s3GravityOrb},     // 8 gravity
        {"Earthquake", s2Earthquake},     // 9 earthquake
        {"Eye", s3Eye},                   // 10 vision
        {"Crates", s4Crates},             // 11
        {"Press", s4Press},               // 12 drop
        {"Drone", s4Drone},               // 13 launcher
        {"CrumbleWall", s2CrumbleWall},   // 14
        {"LowOrHigh", s6LowOrHigh},       // 15 two alternatives
        {"IcePatch", s5IcePatch}});       // 16 ice
    // Any index outside 1 to 6 gets the random catalogue, not just 7.
    switch (sceneIndex) {
        case 1: return stage1;
        case 2: return stage2;
        case 3: return stage3;
        case 4: return stage4;
        case 5: return stage5;
        case 6: return stage6;
        default: return random;
    }
}

// Returns a fresh copy on each call. The random stage gets no waypoints, and its list accordingly
// leaves out stage 3's curve-running Comet while borrowing four other models from that stage.
std::vector<eng::Vec3> curvePoints(int sceneIndex) {
    if (sceneIndex == 3) return {kCurveStage3.begin(), kCurveStage3.end()};
    if (sceneIndex == 6) return {kCurveStage6.begin(), kCurveStage6.end()};
    return {};
}

}  // namespace content::obstacles
