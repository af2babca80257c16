// The brightest stars of a night or dusk sky twinkle: a small four-pointed glint over each,
// swelling and fading on its own beat, drawn just in front of the sky (behind the land and
// everything in play). It follows the sky's scrolling and its change of look. Still, no
// glints, with reduced flashing.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace game {

class SkyTwinkle : public eng::Component, public eng::WorldDrawable {
public:
    const char* className() const override { return "SkyTwinkle"; }

    eng::Ref<eng::SpriteRenderer> sky;
    // The bright stars of a sky texture, in its texels (x right, y down); none for a sky
    // without them.
    std::function<const std::vector<eng::Vec2>*(eng::TextureId)> starsOf;
    eng::SpriteShape shape{eng::ShapeKind::Polygon, {0.16f, 0.16f}};
    int sortOrder = 0;
    float beat = 1.3f;     // twinkles per second, give or take each star's own
    float strength = 0.8f;  // the glint's opacity at its brightest

    void onEnable() override;
    void onDisable() override;
    int drawOrder() const override { return sortOrder; }
    bool drawnNow() const override;
    void drawWorld(eng::WorldPainter& painter) const override;
};

}  // namespace game
