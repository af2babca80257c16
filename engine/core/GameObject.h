// Scene objects: name, tag, activation, a place in the tree and a transform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Engine;

// An object's place in the world: position, z rotation in degrees and scale (ignoring skew).
struct WorldPose {
    Vec3 position{};
    float rotationZ = 0.0f;
    Vec3 scale{1, 1, 1};
};

class GameObject : public Tracked {
public:
    std::string name;
    std::string tag;

    // ---- activation ------------------------------------------------------------------
    bool activeSelf() const { return activeSelf_; }
    // True when this object and all its ancestors are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // ---- tree ------------------------------------------------------------------------
    GameObject* parent() const { return parent_; }
    const pool::Vector<GameObject*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    GameObject* findChild(std::string_view childName) const;  // direct children only
    // Reparents; with keepWorld the world position, rotation and scale are kept.
    void setParent(GameObject* newParent, bool keepWorld = true);

    // ---- transform -------------------------------------------------------------------
    // Local values are relative to the parent. Rotation is Euler degrees; in the 2D world
    // only z turns things, x and y are kept so that "reset the rotation" means all three.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        if (!(p == localPosition_)) touchTransform();
        localPosition_ = p;
    }
    Vec3 localEuler() const { return localEuler_; }
    void setLocalEuler(Vec3 e) {
        if (!(e == localEuler_)) touchTransform();
        localEuler_ = e;
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        if (!(s == localScale_)) touchTransform();
        localScale_ = s;
    }

    Vec3 position() const;            // world position
    void setPosition(Vec3 world);
    float worldRotationZ() const;     // world z rotation in degrees
    Vec3 eulerAngles() const;         // world Euler angles
    void setEulerAngles(Vec3 world);
    void rotateZ(float degrees) {
        localEuler_.z += degrees;
        touchTransform();
    }
    Vec3 lossyScale() const;          // world scale, ignoring skew
    // Maps a point from this object's local space into world space.
    Vec3 transformPoint(Vec3 local) const;
    // Position, rotation and scale together, in one walk up the tree (each of the three
    // alone walks it again); the same values as position(), worldRotationZ() and lossyScale().
    WorldPose worldPose() const;
    // A clock that moves on at every change of any object's transform or parent (a value
    // set again unchanged, as an animation holding a pose does every frame, is no change). Whoever
    // notes it when reading a pose can later ask whether anything on the way up has moved
    // since, without working the pose out again.
    static uint64_t transformClock() { return transformClock_; }
    bool transformUnchangedSince(uint64_t clock) const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (o->lastTransformChange_ > clock) return false;
        return true;
    }

    // ---- components ------------------------------------------------------------------
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
        return nullptr;
    }
    // This object first, then its descendants depth first; inactive ones included.
    template <class T>
    T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) return t;
        for (GameObject* ch : children_)
            if (T* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (GameObject* ch : children_) ch->getComponentsInChildren(out);
    }
    const pool::Vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool keptAcrossLoads() const { return kept_; }
    bool isBeingDestroyed() const { return destroyQueued_; }
    Engine& engine() const { return *engine_; }

    ~GameObject() override;

private:
    friend class Engine;
    explicit GameObject(Engine& engine) : engine_(&engine) { touchTransform(); }
    void attach(std::unique_ptr<Component> c);
    void touchTransform() { lastTransformChange_ = ++transformClock_; }

    Engine* engine_;
    GameObject* parent_ = nullptr;
    // Lists that live and die with the object: their memory is recycled with it.
    pool::Vector<GameObject*> children_;
    pool::Vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // kept up to date by the engine
    bool ready_ = false;              // built: lifecycle hooks may run
    bool kept_ = false;
    bool destroyQueued_ = false;
    size_t storeIndex_ = 0;  // place in the engine's ownership list
    uint64_t lastTransformChange_ = 0;  // the transform clock at this object's last change
    inline static uint64_t transformClock_ = 0;
};

}  // namespace eng
