// The physics module's own view of Box2D: the world, its contact listener and the bodies.
// Only engine/physics includes this header (and the physics benchmark, which copies the
// world into a bare one as its anchor); everything else sees Physics.h, which names no
// Box2D type it could use.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace eng {

// One Box2D body and the colliders on it; owned by a Rigidbody2D or by a lone collider.
struct PhysicsBody {
    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null for a lone collider's static body
    b2Body* body = nullptr;
    std::vector<Collider2D*> colliders;
    Vec3 syncedPosition{};
    float syncedRotation = 0.0f;
    Vec3 builtScale{1, 1, 1};
    float mass = 1.0f;   // <= 0: from the fixtures' density
    bool enabled = true;
    void applyMass();
};

// The Box2D world and the listener that hands its contacts to Physics for counting.
struct Physics::World : b2ContactListener {
    explicit World(Physics& owner);
    ~World() override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    Physics& owner;
    b2World world;
};

// The Box2D world behind an engine's physics (the benchmark's anchor copies it).
inline b2World& box2dWorld(Physics& physics) { return physics.world().world; }

}  // namespace eng
