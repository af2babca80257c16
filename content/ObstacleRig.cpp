// The obstacle side of a stage: the spawner on the spawn point with its group template and
// pickups, the floor segment a hole trap carries away, the hole zone with its pit and
// warning, and the world's cue for doubled gravity.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/ObstacleCatalog.h"
#include "content/ObstacleTuning.h"
#include "content/PickupTemplates.h"
#include "content/StageContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/run/GameManager.h"
#include "game/run/Tag.h"
#include "game/extras/GravityCue.h"
#include "game/run/LevelSystem.h"
#include "game/obstacles/Obstacle.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/obstacles/Platform.h"

namespace content {

namespace {

namespace L = layout;
namespace O = obstacles;

// The returned reference lets a caller finish what this helper leaves unset: a sprite of kind
// Texture still needs its texture id assigned afterwards, as the posts and the lip of the hole
// zone do.
eng::SpriteRenderer& addSprite(eng::GameObject& o, eng::Vec2 size, eng::Color c, int sort,
                               eng::ShapeKind kind = eng::ShapeKind::Rect) {
    auto& r = o.addComponent<eng::SpriteRenderer>();
    r.sprite.kind = kind;
    r.sprite.size = size;
    r.color = c;
    r.sortOrder = sort;
    return r;
}

eng::TextureData paintWarningStripes(const char* name) {
    constexpr int kSize = 64, kPeriod = 32;  // texels along x + y for one yellow and one black band
    eng::TextureData t;
    t.name = name;
    t.width = kSize;
    t.height = kSize;
    t.pixels.resize(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The texel's centre on the diagonal, and how far it lies from the nearest change of
            // band (in texels, across the band): the texel nearest a change takes a mix of both,
            // so the stripes' edges are as smooth as the shapes'.
            const float along = std::fmod(static_cast<float>(x + y + 1), static_cast<float>(kPeriod));
            const bool yellow = along < kPeriod / 2;
            const float inBand = yellow ? along : along - kPeriod / 2;
            const float toEdge = std::min(inBand, kPeriod / 2 - inBand) * 0.70710678f;
            const float own = std::clamp(0.5f + toEdge, 0.0f, 1.0f);
            const eng::Color a = yellow ? O::kWarnYellow : O::kPitColor, b = yellow ? O::kPitColor : O::kWarnYellow;
            t.pixels[static_cast<size_t>(y * kSize + x)] =
                eng::TextureLibrary::pack({a.r * own + b.r * (1 - own), a.g * own + b.g * (1 - own), a.b * own + b.b * (1 - own), 1.0f});
        }
    return t;
}

// Yellow and black diagonal stripes, made once per process (and again if the GPU loses them).
eng::TextureId warningStripes() {
    static const char* kName = "obstacles.warningStripes";
    if (eng::TextureId id = eng::TextureLibrary::find(kName)) return id;
    const eng::TextureId id = eng::TextureLibrary::add(paintWarningStripes(kName));
    eng::TextureLibrary::setRestore(id, [id] { eng::TextureLibrary::replace(id, paintWarningStripes(kName)); });
    return id;
}

// The stripes repeated along a sprite in square tiles of one size, rather than one picture
// stretched to the sprite's shape: a post and the pit's lip show the same bands.
void stripedWith(eng::SpriteRenderer& r, eng::TextureId stripes) {
    r.useMaterial = true;
    r.material.mainTexture = stripes;
    r.material.tiling = {r.sprite.size.x / O::kStripeTile, r.sprite.size.y / O::kStripeTile};
}

// The floor segment: same look as the floor pieces, a solid "Ground" box in the slot.
eng::GameObject& buildFloorSegment(StageContext& stage) {
    eng::Engine& e = stage.engine;
    eng::GameObject& seg = e.createObject("HoleFloor");
    game::setTag(seg, game::Tag::Ground);
    seg.setPosition({O::kSegmentCentreX, L::kFloorCentreY, 0.0f});
    auto& box = seg.addComponent<eng::BoxCollider2D>();
    box.size = {O::kSegmentWidth, L::kFloorThickness};

    eng::Color band{0.4f, 0.4f, 0.45f}, edge{0.6f, 0.6f, 0.65f};
    float edgeHeight = 0.08f;
    if (stage.floor)
        if (eng::GameObject* piece = stage.floor->child(0)) {
            if (auto* r = piece->getComponent<eng::SpriteRenderer>()) band = r->color;
            if (eng::GameObject* ed = piece->child(0))
                if (auto* r = ed->getComponent<eng::SpriteRenderer>()) {
                    edge = r->color;
                    edgeHeight = r->sprite.size.y;
                }
        }
    // Drawn a little above the floor pieces so it covers the pit while it slides home, and
    // over the joints with them. Its lit edge reaches further than its band, so the band's
    // soft end lies under the edge's solid colour instead of darkening a pixel of it.
    addSprite(seg, {O::kSegmentWidth + 2.0f * O::kSegmentOverlap, L::kFloorThickness}, band, L::kSortFloor + 2);
    eng::GameObject& top = e.createObject("Edge", &seg);
    top.setLocalPosition({0.0f, L::kFloorThickness * 0.5f - edgeHeight * 0.5f, 0.0f});
    addSprite(top, {O::kSegmentWidth + 4.0f * O::kSegmentOverlap, edgeHeight}, edge, L::kSortFloor + 3);
    seg.addComponent<game::Platform>();
    return seg;
}

// The hole zone: inactive until a hole start; shows the open pit and its warning.
eng::GameObject& buildHoleZone(StageContext& stage) {
    eng::Engine& e = stage.engine;
    eng::GameObject& hole = e.createObject("Hole");
    game::setTag(hole, game::Tag::Hole);
    const float centreY = (O::kHoleBottom + O::kHoleTop) * 0.5f;
    hole.setPosition({O::kSegmentCentreX, centreY, 0.0f});
    auto& zone = hole.addComponent<eng::BoxCollider2D>();
    zone.size = {O::kSegmentWidth - 2.0f * O::kHoleInset, O::kHoleTop - O::kHoleBottom};
    zone.isTrigger = true;

    const float pitTop = L::kFloorTop;
    eng::GameObject& pit = e.createObject("Pit", &hole);
    pit.setPosition({O::kSegmentCentreX, (pitTop + O::kPitBottom) * 0.5f, 0.0f});
    addSprite(pit, {O::kSegmentWidth, pitTop - O::kPitBottom}, O::kPitColor, L::kSortFloor);
    // The warning's glow rises from the pit and fades upwards and to the sides: faint bands
    // stacked on the lip, each lower one wider and adding to those over it, with no hard edge
    // to see.
    eng::GameObject& glow = e.createObject("Glow", &hole);
    glow.setPosition({O::kSegmentCentreX, pitTop, 0.0f});
    const eng::Color band = O::kWarnGlow.withAlpha(O::kWarnGlow.a / O::kWarnGlowBands);
    for (int i = 0; i < O::kWarnGlowBands; ++i) {
        const float f = static_cast<float>(O::kWarnGlowBands - i) / O::kWarnGlowBands;  // 1 for the tallest
        const float h = O::kWarnGlowHeight * f;
        const float w = (O::kSegmentWidth - 0.4f) * (1.0f - 0.35f * f);
        eng::GameObject& layer = e.createObject("Band", &glow);
        auto& r = addSprite(layer, {w, h}, band, L::kSortTrail, eng::ShapeKind::RoundedRect);
        r.sprite.pivot = {0.5f, 0.0f};
        r.sprite.cornerRadius = std::min(0.6f, 0.5f * h);
    }

    const eng::TextureId stripes = warningStripes();
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? L::kHoleSegmentLeft : L::kHoleSegmentRight;
        eng::GameObject& post = e.createObject(side == 0 ? "PostLeft" : "PostRight", &hole);
        post.setPosition({x, pitTop + 0.45f, 0.0f});
        stripedWith(addSprite(post, {0.22f, 0.9f}, eng::Color::white(), L::kSortObstacle - 1), stripes);
        eng::GameObject& lamp = e.createObject("Lamp", &post);
        lamp.setLocalPosition({0.0f, 0.55f, 0.0f});
        addSprite(lamp, {0.22f, 0.22f}, eng::Color{1.0f, 0.3f, 0.1f}, L::kSortObstacle - 1, eng::ShapeKind::Circle);
    }
    eng::GameObject& lip = e.createObject("Stripe", &hole);
    lip.setPosition({O::kSegmentCentreX, pitTop - 0.06f, 0.0f});
    stripedWith(addSprite(lip, {O::kSegmentWidth, 0.12f}, eng::Color::white(), L::kSortFloor + 1), stripes);

    hole.setActive(false);
    return hole;
}

// The pit's bottom below the view: solid and deadly, always there (a figure still falling
// when the segment comes home must meet it too), out of reach of anything but a fall.
void buildPitFloor(StageContext& stage) {
    eng::GameObject& floor = stage.engine.createObject("PitFloor");
    game::setTag(floor, game::Tag::Die);
    floor.setPosition({(L::kFloorLeft + L::kFloorRight) * 0.5f, O::kPitFloorY, 0.0f});
    floor.addComponent<eng::BoxCollider2D>().size = {O::kPitFloorWidth, O::kPitFloorHeight};
}

// A violet band at the top of the view and arrows pulling down, while gravity is doubled.
void buildGravityCue(StageContext& stage) {
    eng::Engine& e = stage.engine;
    eng::GameObject& cueObj = e.createObject("GravityCue");
    eng::GameObject& visual = e.createObject("Visual", &cueObj);
    eng::GameObject& band = e.createObject("Band", &visual);
    band.setPosition({0.0f, O::kCueBandY, 0.0f});
    addSprite(band, {O::kCueWidth, O::kCueBandHeight}, O::kGravityGlow, L::kSortEffects);
    eng::GameObject& line = e.createObject("Line", &visual);
    line.setPosition({0.0f, O::kCueLineY, 0.0f});
    addSprite(line, {O::kCueWidth, 0.08f}, O::kGravityColor.withAlpha(0.8f), L::kSortEffects);
    // Centres the row on x 0: five arrows at a spacing of 2, for instance, would run from -4 to 4,
    // and a single arrow would stand at 0.
    const float firstX = -O::kCueArrowSpacing * static_cast<float>(O::kCueArrowCount - 1) * 0.5f;
    for (int i = 0; i < O::kCueArrowCount; ++i) {
        eng::GameObject& arrow = e.createObject("Arrow", &visual);
        arrow.setPosition({firstX + O::kCueArrowSpacing * static_cast<float>(i), O::kCueArrowY, 0.0f});
        arrow.setLocalEuler({0.0f, 0.0f, 180.0f});
        addSprite(arrow, {0.45f, 0.4f}, O::kGravityColor.withAlpha(0.75f), L::kSortEffects, eng::ShapeKind::Triangle);
    }
    // The component sits on the parent and holds a pointer to Visual, so band, line and arrows can
    // be switched as one without switching off the object that carries the cue.
    cueObj.addComponent<game::GravityCue>().visual = &visual;
}

}  // namespace

void buildObstacleRig(StageContext& stage) {
    eng::Engine& e = stage.engine;
    const int scene = stage.sceneIndex;

    eng::GameObject& segment = buildFloorSegment(stage);
    eng::GameObject& hole = buildHoleZone(stage);
    if (stage.gameManager) stage.gameManager->hole = &hole;
    buildPitFloor(stage);
    buildGravityCue(stage);

    eng::GameObject& spawner = e.createObject("ObstacleSpawner");
    spawner.setPosition(O::kSpawnPoint);
    auto& om = spawner.addComponent<game::ObstacleManager>();
    om.obsData = &O::obstacleCatalog(scene);
    om.obstaclePrefab = eng::ObjectTemplate{"ObstacleGroup", [scene](eng::GameObject& root) {
                                                auto& ob = root.addComponent<game::Obstacle>();
                                                ob.obs = &O::obstacleCatalog(scene);
                                                ob.curvPos = O::curvePoints(scene);
                                                ob.bulletPrefab = O::projectileTemplate();
                                                ob.cameraRest = L::kCameraPosition;
                                            }};
    om.hItemPrefab = O::heartItemTemplate();
    om.sdItemPrefab = O::superDashItemTemplate();
    om.platform = &segment;
    om.itemSpawnPos.assign(O::kItemSpawnPos.begin(), O::kItemSpawnPos.end());

    if (stage.levelSystem) {
        eng::Ref<game::ObstacleManager> ref = &om;
        stage.levelSystem->levelup.subscribe([ref] {
            if (game::ObstacleManager* m = ref.get()) m->LevelUp();
        });
    } else {
        eng::Log::warn("ObstacleRig: no level system; the spawner never levels up.");
    }
}

}  // namespace content
