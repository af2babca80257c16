// Scene object tree and transform math (2D affine in x-y, z carried along).
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

namespace {
// Turns local transforms into world ones by recursing up to the root, and world values back into
// local ones by undoing the parent's frame. Nothing world-space is cached, so each query walks the
// ancestors again. Setters end in the local setters, which advance the shared transform clock on a
// change. Attaching, activating and reparenting also report to the engine, which keeps the derived
// active state.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

Vec2 rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float r = degrees * kDegToRad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

GameObject::~GameObject() = default;

void GameObject::attach(std::unique_ptr<Component> c) {
    // The owner is set before the engine hears of the component, and the reference is taken before
    // the move empties `c`.
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->onComponentAdded(*this, ref);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->propagateActive(*this);
}

GameObject* GameObject::findChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

namespace {
// Scale comes first, then rotation, then translation; setPosition undoes these in reverse, so the
// two must change together.
Vec3 placeIn(const WorldPose& frame, Vec3 local) {
    Vec2 p = rotate({local.x * frame.scale.x, local.y * frame.scale.y}, frame.rotationZ);
    return {frame.position.x + p.x, frame.position.y + p.y, frame.position.z + local.z * frame.scale.z};
}
}  // namespace

WorldPose GameObject::worldPose() const {
    if (!parent_) return {localPosition_, localEuler_.z, localScale_};
    const WorldPose p = parent_->worldPose();
    return {placeIn(p, localPosition_), p.rotationZ + localEuler_.z,
            {p.scale.x * localScale_.x, p.scale.y * localScale_.y, p.scale.z * localScale_.z}};
}

Vec3 GameObject::transformPoint(Vec3 local) const { return placeIn(worldPose(), local); }

Vec3 GameObject::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

void GameObject::setPosition(Vec3 world) {
    if (!parent_) {
        setLocalPosition(world);
        return;
    }
    // With the parent at (10, 0), turned 90 degrees and scaled by 2, world (10, 4) gives offset
    // (0, 4), turned back to (4, 0), then divided to local (2, 0). An axis with zero scale has no
    // inverse and gets 0.
    const WorldPose frame = parent_->worldPose();
    const Vec3 o = frame.position;
    const Vec3 s = frame.scale;
    Vec2 d = rotate({world.x - o.x, world.y - o.y}, -frame.rotationZ);
    setLocalPosition({s.x != 0.0f ? d.x / s.x : 0.0f, s.y != 0.0f ? d.y / s.y : 0.0f,
                      s.z != 0.0f ? (world.z - o.z) / s.z : 0.0f});
}

float GameObject::worldRotationZ() const {
    return parent_ ? parent_->worldRotationZ() + localEuler_.z : localEuler_.z;
}

Vec3 GameObject::eulerAngles() const {
    return parent_ ? parent_->eulerAngles() + localEuler_ : localEuler_;
}

void GameObject::setEulerAngles(Vec3 world) {
    setLocalEuler(parent_ ? world - parent_->eulerAngles() : world);
}

Vec3 GameObject::lossyScale() const {
    if (!parent_) return localScale_;
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // refusing a cycle
    // Read before relinking, since afterwards these would go through the new parent.
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        engine_->removeRoot(this);
    }
    parent_ = newParent;
    // The local values may stay the same, but the world pose now depends on other ancestors, so
    // the clock must move.
    touchTransform();
    if (parent_) {
        parent_->children_.push_back(this);
        kept_ = false;
    } else {
        engine_->roots_.push_back(this);
    }
    if (keepWorld) {
        setPosition(worldPos);
        setEulerAngles(worldEuler);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        touchTransform();
        // World scale 2 under a parent scaled by 4 becomes local 0.5; a zero parent axis stores
        // the world scale undivided.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    engine_->propagateActive(*this);
}

}  // namespace eng
