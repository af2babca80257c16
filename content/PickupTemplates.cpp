// The pickups: trigger colliders with an Item component, drawn as clear icons (a red heart
// made of shapes, a lightning bolt on a square badge) that pulse gently so they read as collectable.
#include "content/PickupTemplates.h"

#include "content/ObstacleTuning.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/obstacles/Item.h"
#include "game/run/Tag.h"

namespace content::obstacles {

namespace {

void sprite(eng::GameObject& parent, const char* name, eng::Vec2 pos, eng::Vec2 size, eng::ShapeKind kind, eng::Color c,
            float rotation, int sortOffset) {
    eng::GameObject& o = parent.engine().createObject(name, &parent);
    o.setLocalPosition({pos.x, pos.y, 0.0f});
    o.setLocalEuler({0.0f, 0.0f, rotation});
    auto& r = o.addComponent<eng::SpriteRenderer>();
    r.sprite.kind = kind;
    r.sprite.size = size;
    r.color = c;
    r.sortOrder = layout::kSortPickup + sortOffset;
}

// The root carries tag, collider and Item; the visuals sit on an "Icon" child whose scale
// pulses (scaling the root would rebuild its collider every frame).
eng::GameObject& pickupBase(eng::GameObject& root, game::Tag tag) {
    game::setTag(root, tag);
    auto& c = root.addComponent<eng::CircleCollider2D>();
    c.radius = kItemRadius;
    c.isTrigger = true;
    root.addComponent<game::Item>();
    eng::GameObject& icon = root.engine().createObject("Icon", &root);
    auto& anim = root.addComponent<eng::Animator>();
    // Made once, shared by every pickup.
    static const eng::SharedClip pulse = [] {
        eng::AnimClip c;
        c.name = "Pulse";
        c.length = 0.8f;
        c.loop = true;
        c.curves.push_back({"Icon", eng::AnimProperty::Scale, {{0.0f, 1.0f, 1.0f}, {0.4f, 1.12f, 1.12f}, {0.8f, 1.0f, 1.0f}}});
        return eng::shareClip(std::move(c));
    }();
    anim.clips.push_back(pulse);
    anim.initialState = "Pulse";
    return icon;
}

}  // namespace

const eng::ObjectTemplate& heartItemTemplate() {
    static const eng::ObjectTemplate tpl{"HItem", [](eng::GameObject& root) {
        eng::GameObject& icon = pickupBase(root, game::Tag::HItem);
        sprite(icon, "Halo", {0.0f, 0.0f}, {1.25f, 1.25f}, eng::ShapeKind::Circle, kHeartColor.withAlpha(0.22f), 0.0f, -3);
        // The same heart larger behind it, twice: a dark outline with a light line inside,
        // as the harmful parts wear, with no seams where the lobes meet.
        const float dark = kPickupRimScale, light = 1.0f + (kPickupRimScale - 1.0f) * 0.5f;
        sprite(icon, "BackL", {-0.19f, 0.1f}, {0.46f * dark, 0.46f * dark}, eng::ShapeKind::Circle, kPartRim, 0.0f, -2);
        sprite(icon, "BackR", {0.19f, 0.1f}, {0.46f * dark, 0.46f * dark}, eng::ShapeKind::Circle, kPartRim, 0.0f, -2);
        sprite(icon, "BackPoint", {0.0f, -0.12f}, {0.46f * dark, 0.46f * dark}, eng::ShapeKind::Rect, kPartRim, 45.0f, -2);
        sprite(icon, "LightL", {-0.19f, 0.1f}, {0.46f * light, 0.46f * light}, eng::ShapeKind::Circle, kPickupRimLight, 0.0f, -1);
        sprite(icon, "LightR", {0.19f, 0.1f}, {0.46f * light, 0.46f * light}, eng::ShapeKind::Circle, kPickupRimLight, 0.0f, -1);
        sprite(icon, "LightPoint", {0.0f, -0.105f}, {0.46f * light, 0.46f * light}, eng::ShapeKind::Rect, kPickupRimLight, 45.0f, -1);
        sprite(icon, "LobeL", {-0.19f, 0.1f}, {0.46f, 0.46f}, eng::ShapeKind::Circle, kHeartColor, 0.0f, 0);
        sprite(icon, "LobeR", {0.19f, 0.1f}, {0.46f, 0.46f}, eng::ShapeKind::Circle, kHeartColor, 0.0f, 0);
        sprite(icon, "Point", {0.0f, -0.09f}, {0.46f, 0.46f}, eng::ShapeKind::Rect, kHeartColor, 45.0f, 0);
        sprite(icon, "Shine", {-0.2f, 0.18f}, {0.14f, 0.14f}, eng::ShapeKind::Circle, kHeartShine, 0.0f, 1);
    }};
    return tpl;
}

const eng::ObjectTemplate& superDashItemTemplate() {
    static const eng::ObjectTemplate tpl{"SDashItem", [](eng::GameObject& root) {
        eng::GameObject& icon = pickupBase(root, game::Tag::SDashItem);
        // A square badge with a lightning bolt: nothing round with points around it, so it
        // never reads as one of the spinning blades.
        sprite(icon, "Badge", {0.0f, 0.0f}, {1.0f, 1.0f}, eng::ShapeKind::RoundedRect, kPartRim, 0.0f, -3);
        sprite(icon, "Line", {0.0f, 0.0f}, {0.88f, 0.88f}, eng::ShapeKind::RoundedRect, kDashItemColor, 0.0f, -2);
        sprite(icon, "Face", {0.0f, 0.0f}, {0.78f, 0.78f}, eng::ShapeKind::RoundedRect, kDashItemFace, 0.0f, -1);
        // A lightning bolt: a downward wedge over an upward one, offset into a zig-zag.
        sprite(icon, "BoltTop", {0.06f, 0.13f}, {0.3f, 0.52f}, eng::ShapeKind::Triangle, kDashItemColor, 165.0f, 0);
        sprite(icon, "BoltBottom", {-0.06f, -0.13f}, {0.3f, 0.52f}, eng::ShapeKind::Triangle, kDashItemColor, -15.0f, 0);
    }};
    return tpl;
}

}  // namespace content::obstacles
