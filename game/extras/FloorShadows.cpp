// Shadows under what runs, flies and drifts over the floor.
#include "game/extras/FloorShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/run/Tag.h"

namespace game {

namespace {
// What stands out of the floor: the figure, the parts that hurt, block or vanish, and the
// pickups. Ice patches and bounce pads lie flat on it and cast nothing.
bool castsShadow(Tag tag) {
    return tag == Tag::Player || tag == Tag::Obstacle || tag == Tag::Die || tag == Tag::HoleTrap ||
           tag == Tag::SDashItem || tag == Tag::HItem;
}
}  // namespace

void FloorShadows::onEnable() { eng::WorldDrawable::add(this); }
void FloorShadows::onDisable() { eng::WorldDrawable::remove(this); }

void FloorShadows::under(eng::WorldPainter& painter, float x0, float x1, float bottom) const {
    const float height = bottom - floorTop;
    // Below the floor (falling through a hole) or far above it: no shadow.
    if (height < -0.25f || height > reach || x1 < -halfField || x0 > halfField) return;
    const float t = std::clamp(height / reach, 0.0f, 1.0f);
    const float fade = 1.0f - t;
    const float width = (x1 - x0) * (1.15f - 0.45f * t);
    if (!(width > 0.05f)) return;
    // Mostly on the floor's face just under its top edge, where a shadow on the ground shows
    // from the side; its upper rim reaches a little above the edge, round the thing's foot.
    const float h = depth * (1.0f - 0.4f * t);
    painter.copy({0.5f * (x0 + x1), floorTop - 0.25f * h, 0.0f}, 0.0f, {width, h},
                 eng::Color{0.0f, 0.0f, 0.0f, strength * fade});
}

void FloorShadows::drawWorld(eng::WorldPainter& painter) const {
    if (!painter.useShape(shape)) return;
    // By their colliders: a thing in play casts its shadow whether or not its picture is
    // showing at that moment (a blink does not make the ground flicker).
    eng::Vec2 lo, hi;
    for (const eng::Collider2D* c : eng::Collider2D::all())
        if (c && castsShadow(tagOf(c->gameObject())) && c->worldBounds(lo, hi)) under(painter, lo.x, hi.x, lo.y);
}

}  // namespace game
