// Soft shadows on the floor under the figure, the obstacle parts and the pickups: one
// blurred ellipse, laid on the floor's top edge under each of them, narrower and fainter
// the higher the thing above it. Drawn over the floor and under everything that moves, so
// a shadow never covers a hazard.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace game {

class FloorShadows : public eng::Component, public eng::WorldDrawable {
public:
    const char* className() const override { return "FloorShadows"; }

    eng::SpriteShape shape{eng::ShapeKind::Texture, {1.0f, 1.0f}};  // the soft ellipse, one unit square
    int sortOrder = 0;
    float floorTop = 0.0f;     // world y of the floor's top edge
    float depth = 0.36f;       // the shadow's height in world units under a thing on the floor
    float reach = 4.5f;        // height above the floor at which a shadow has faded away
    float strength = 0.55f;    // its opacity right under a thing on the floor
    float halfField = 11.0f;   // things further than this from the centre are off the view

    void onEnable() override;
    void onDisable() override;
    int drawOrder() const override { return sortOrder; }
    bool drawnNow() const override { return isActiveAndEnabled(); }
    void drawWorld(eng::WorldPainter& painter) const override;

private:
    // One shadow under the box [x0, x1] whose bottom is `bottom`.
    void under(eng::WorldPainter& painter, float x0, float x1, float bottom) const;
};

}  // namespace game
