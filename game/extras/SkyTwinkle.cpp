// Glints over the bright stars of the sky.
#include "game/extras/SkyTwinkle.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/extras/SettingsStore.h"

namespace game {

// Draws one glint for each listed star at the place where the scrolled sky texture currently shows
// it. Enabling and disabling add and remove the component from the world drawables. Nothing is
// kept between frames: place, size and opacity are worked out anew from the sky's transform, its
// material and the engine time, so a new texture brings its own star list.
void SkyTwinkle::onEnable() { eng::WorldDrawable::add(this); }
void SkyTwinkle::onDisable() { eng::WorldDrawable::remove(this); }

bool SkyTwinkle::drawnNow() const { return isActiveAndEnabled() && !SettingsStore::current().values().reducedFlashing; }

void SkyTwinkle::drawWorld(eng::WorldPainter& painter) const {
    const eng::SpriteRenderer* s = sky.get();
    if (!s || !starsOf || !s->isActiveAndEnabled()) return;
    const eng::TextureData* tex = eng::TextureLibrary::get(s->material.mainTexture);
    const std::vector<eng::Vec2>* stars = starsOf(s->material.mainTexture);
    if (!tex || !stars || stars->empty() || tex->width <= 0 || tex->height <= 0) return;
    if (!painter.useShape(shape)) return;
    const eng::GameObject& o = s->gameObject();
    const eng::Vec3 pos = o.position(), scale = o.lossyScale();
    const float w = s->sprite.size.x * scale.x, h = s->sprite.size.y * scale.y;
    // The pivot is a fraction of the size: with w 20, pivot 0.5 and pos.x 0, left is -10.
    const float left = pos.x - s->sprite.pivot.x * w, top = pos.y + (1.0f - s->sprite.pivot.y) * h;
    const float offset = s->material.textureOffset.x, tiling = s->material.tiling.x;
    // Guards the division below; written negated, it turns away NaN as well as zero and negative
    // values.
    if (!(tiling > 0.0f)) return;
    const double t = engine().time();
    for (size_t i = 0; i < stars->size(); ++i) {
        const eng::Vec2 star = (*stars)[i];
        // Where the scrolled texture shows this texel: u = offset + tiling * across.
        float across = (star.x / static_cast<float>(tex->width) - offset) / tiling;
        // Wraps into 0..1: with tiling 1, a star at 0.1 and an offset of 0.3 give -0.2, which
        // becomes 0.8.
        across -= std::floor(across);
        const float x = left + across * w, y = top - star.y / static_cast<float>(tex->height) * h;
        // Each star's own beat and phase, from its place, so the sky never pulses as one.
        const float own = 0.7f + 0.6f * std::fmod(star.x * 0.618f + star.y * 0.414f, 1.0f);
        const float wave = 0.5f + 0.5f * static_cast<float>(std::sin(t * beat * own * 6.2831853 + star.x * 0.37f));
        // The cube keeps a glint faint for most of its beat: at strength 0.8, a wave of 0.5 gives
        // only 0.1.
        const float a = strength * wave * wave * wave;
        if (a < 0.02f) continue;
        painter.copy({x, y, 0.0f}, 0.0f, 0.6f + 0.6f * wave, eng::Color{1.0f, 1.0f, 1.0f, a});
    }
}

}  // namespace game
