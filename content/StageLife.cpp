// What makes a stage feel lived in, added after everything else so that the rest of the
// scene is built exactly as without it: soft shadows on the floor under the figure, the
// obstacle parts and the pickups, glints twinkling over the brightest stars, and the
// particles of landings, pickups and super dashes.
#include <algorithm>
#include <cmath>

#include "content/StageContext.h"
#include "content/StageLooks.h"
#include "content/WorldLayout.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/extras/FloorShadows.h"
#include "game/extras/RunSparkles.h"
#include "game/extras/SkyTwinkle.h"
#include "game/player/PlayerController.h"

namespace content {

namespace {

// The shadow's picture: a blurred ellipse filling its square, darkest in the middle. Small
// on screen, so a fixed size keeps more than a texel per pixel at any view size.
constexpr int kShadowTexW = 256, kShadowTexH = 64;

eng::TextureData paintShadow(const char* name) {
    eng::TextureData d;
    d.name = name;
    d.width = kShadowTexW;
    d.height = kShadowTexH;
    d.repeat = false;
    d.pixels.resize(static_cast<size_t>(kShadowTexW) * kShadowTexH);
    for (int y = 0; y < kShadowTexH; ++y)
        for (int x = 0; x < kShadowTexW; ++x) {
            const float u = (x + 0.5f) / kShadowTexW * 2.0f - 1.0f, v = (y + 0.5f) / kShadowTexH * 2.0f - 1.0f;
            const float r = std::sqrt(u * u + v * v);
            // Smooth from the middle to nothing at the rim: never a hard edge.
            const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
            const float a = t * t * (3.0f - 2.0f * t);
            d.pixels[static_cast<size_t>(y) * kShadowTexW + x] = eng::TextureLibrary::pack({0.0f, 0.0f, 0.0f, a});
        }
    return d;
}

eng::TextureId shadowTexture() {
    static const char* kName = "floor_shadow";
    if (const eng::TextureId id = eng::TextureLibrary::find(kName)) return id;
    const eng::TextureId id = eng::TextureLibrary::add(paintShadow(kName));
    eng::TextureLibrary::setRestore(id, [id] { eng::TextureLibrary::replace(id, paintShadow(kName)); });
    return id;
}

// A pooled burst effect that plays where it is put.
eng::ParticleEffect& burstEffect(eng::GameObject& parent, const char* name, int count) {
    eng::GameObject& o = parent.engine().createObject(name, &parent);
    auto& fx = o.addComponent<eng::ParticleEffect>();
    fx.sortOrder = layout::kSortEffects;
    fx.maxParticles = count * 3;  // room for bursts that overlap
    fx.burstCount = count;
    fx.emissionRate = 0.0f;
    fx.duration = 0.05f;
    fx.followObject = false;
    return fx;
}

}  // namespace

void buildStageLife(StageContext& stage) {
    eng::Engine& e = stage.engine;
    std::array<eng::Ref<game::PlayerController>, 3> figures{};
    for (game::PlayerController* p : e.findComponents<game::PlayerController>())
        if (p->modelIndex >= 0 && p->modelIndex < 3) figures[static_cast<size_t>(p->modelIndex)] = p;

    eng::GameObject& shadowsObj = e.createObject("FloorShadows", stage.world);
    auto& shadows = shadowsObj.addComponent<game::FloorShadows>();
    shadows.shape.texture = shadowTexture();
    shadows.sortOrder = layout::kSortFloor + 4;  // on the floor and its moving segment, under the trail and every part
    shadows.floorTop = layout::kFloorTop;
    shadows.halfField = layout::kFieldHalfWidth + 1.0f;

    if (stage.background) {
        eng::GameObject& twinkleObj = e.createObject("SkyTwinkle", stage.world);
        auto& twinkle = twinkleObj.addComponent<game::SkyTwinkle>();
        twinkle.sky = stage.background->getComponent<eng::SpriteRenderer>();
        twinkle.starsOf = brightStarsOf;
        twinkle.shape.sides = 4;  // a diamond: a glint, not a dot
        twinkle.shape.size = {0.14f, 0.14f};
        twinkle.sortOrder = layout::kSortBackground + 1;  // just in front of the sky, behind the land
    }

    eng::GameObject& lifeObj = e.createObject("RunSparkles", stage.world);
    auto& life = lifeObj.addComponent<game::RunSparkles>();
    life.figures = figures;

    // Dust: pale puffs thrown low and sideways from the feet, settling at once.
    eng::ParticleEffect& dust = burstEffect(lifeObj, "LandingDust", 10);
    dust.shape = {eng::ShapeKind::Circle, {0.16f, 0.16f}};
    dust.lifetime = 0.35f;
    dust.speed = 2.2f;
    dust.direction = 120.0f;  // up and back: the floor runs off to the left under it
    dust.spread = 120.0f;
    dust.startSize = 1.0f;
    dust.endSize = 1.8f;
    dust.startAlpha = 0.5f;
    dust.gravity = 3.0f;
    dust.setStartColor({0.92f, 0.9f, 0.84f, 1.0f});
    life.dust = &dust;

    // Sparkle: small gold diamonds in every direction round the figure.
    eng::ParticleEffect& sparkle = burstEffect(lifeObj, "PickupSparkle", 14);
    sparkle.shape = {eng::ShapeKind::Rect, {0.12f, 0.12f}};
    sparkle.lifetime = 0.45f;
    sparkle.speed = 3.2f;
    sparkle.spread = 360.0f;
    sparkle.startSize = 1.2f;
    sparkle.endSize = 0.1f;
    sparkle.spinSpeed = 240.0f;
    sparkle.setStartColor({1.0f, 0.9f, 0.45f, 1.0f});
    life.sparkle = &sparkle;

    // Streak: short-lived light left behind the figure's back edge through a super dash.
    eng::GameObject& streakObj = e.createObject("SuperDashStreak", &lifeObj);
    auto& streak = streakObj.addComponent<eng::ParticleEffect>();
    streak.shape = {eng::ShapeKind::Circle, {0.14f, 0.14f}};
    streak.sortOrder = layout::kSortTrail;
    streak.maxParticles = 48;
    streak.emissionRate = 60.0f;
    streak.duration = 0.0f;  // until stopped
    streak.lifetime = 0.4f;
    streak.speed = 1.5f;
    streak.direction = 180.0f;
    streak.spread = 40.0f;
    streak.startSize = 1.0f;
    streak.endSize = 0.2f;
    streak.startAlpha = 0.7f;
    streak.followObject = true;
    streak.setStartColor({1.0f, 0.95f, 0.7f, 1.0f});
    life.streak = &streak;
}

}  // namespace content
