// The pickups: trigger colliders with an Item component, drawn as clear icons (a red heart
// made of shapes, a glowing lightning bolt) that pulse gently so they read as collectable.
#include "content/PickupTemplates.h"

#include "content/ObstacleTuning.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/Item.h"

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
eng::GameObject& pickupBase(eng::GameObject& root, const char* tag) {
    root.tag = tag;
    auto& c = root.addComponent<eng::CircleCollider2D>();
    c.radius = kItemRadius;
    c.isTrigger = true;
    root.addComponent<game::Item>();
    eng::GameObject& icon = root.engine().createObject("Icon", &root);
    auto& anim = root.addComponent<eng::Animator>();
    eng::AnimClip pulse;
    pulse.name = "Pulse";
    pulse.length = 0.8f;
    pulse.loop = true;
    pulse.curves.push_back({"Icon", eng::AnimProperty::Scale, {{0.0f, 1.0f, 1.0f}, {0.4f, 1.12f, 1.12f}, {0.8f, 1.0f, 1.0f}}});
    anim.clips.push_back(pulse);
    anim.initialState = "Pulse";
    return icon;
}

}  // namespace

const eng::ObjectTemplate& heartItemTemplate() {
    static const eng::ObjectTemplate tpl{"HItem", [](eng::GameObject& root) {
        eng::GameObject& icon = pickupBase(root, "HItem");
        sprite(icon, "Halo", {0.0f, 0.0f}, {1.25f, 1.25f}, eng::ShapeKind::Circle, kHeartColor.withAlpha(0.22f), 0.0f, -1);
        sprite(icon, "LobeL", {-0.19f, 0.1f}, {0.46f, 0.46f}, eng::ShapeKind::Circle, kHeartColor, 0.0f, 0);
        sprite(icon, "LobeR", {0.19f, 0.1f}, {0.46f, 0.46f}, eng::ShapeKind::Circle, kHeartColor, 0.0f, 0);
        sprite(icon, "Point", {0.0f, -0.09f}, {0.46f, 0.46f}, eng::ShapeKind::Rect, kHeartColor, 45.0f, 0);
        sprite(icon, "Shine", {-0.2f, 0.18f}, {0.14f, 0.14f}, eng::ShapeKind::Circle, kHeartShine, 0.0f, 1);
    }};
    return tpl;
}

const eng::ObjectTemplate& superDashItemTemplate() {
    static const eng::ObjectTemplate tpl{"SDashItem", [](eng::GameObject& root) {
        eng::GameObject& icon = pickupBase(root, "SDashItem");
        sprite(icon, "Glow", {0.0f, 0.0f}, {1.35f, 1.35f}, eng::ShapeKind::Circle, kDashItemGlow, 0.0f, -2);
        sprite(icon, "Core", {0.0f, 0.0f}, {0.9f, 0.9f}, eng::ShapeKind::Circle, kDashItemGlow.withAlpha(0.6f), 0.0f, -1);
        // A lightning bolt: a downward wedge over an upward one, offset into a zig-zag.
        sprite(icon, "BoltTop", {0.07f, 0.16f}, {0.36f, 0.62f}, eng::ShapeKind::Triangle, kDashItemColor, 165.0f, 0);
        sprite(icon, "BoltBottom", {-0.07f, -0.16f}, {0.36f, 0.62f}, eng::ShapeKind::Triangle, kDashItemColor, -15.0f, 0);
        sprite(icon, "Spark", {0.0f, 0.0f}, {0.16f, 0.16f}, eng::ShapeKind::Circle, eng::Color{1, 1, 1}, 0.0f, 1);
    }};
    return tpl;
}

}  // namespace content::obstacles
