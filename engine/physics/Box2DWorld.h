// The physics module's own view of Box2D: the world, its contact listener and the bodies.
// Only engine/physics includes this header (and the physics benchmark, which copies the
// world into a bare one as its anchor); everything else sees Physics.h, which names no
// Box2D type it could use.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SizePool.h"
#include "engine/physics/Physics.h"

namespace eng {

// The solver's iterations at every step.
inline constexpr int kVelocityIterations = 8;
inline constexpr int kPositionIterations = 3;

// One Box2D body and the colliders on it; owned by a Rigidbody2D or by a lone collider.
// Made and unmade with the objects that spawn, so it and its list live on the pool.
struct PhysicsBody {
    static void* operator new(std::size_t bytes) { return pool::take(bytes); }
    static void operator delete(void* p, std::size_t bytes) noexcept { pool::give(p, bytes); }

    GameObject* object = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // null for a lone collider's static body
    b2Body* body = nullptr;
    pool::Vector<Collider2D*> colliders;
    Vec3 syncedPosition{};
    float syncedRotation = 0.0f;
    Vec3 builtScale{1, 1, 1};
    // The object's transform clock when the synced pose and built scale were last checked
    // against it: while nothing on the way up has changed since, both still hold.
    uint64_t checkedAt = 0;
    float mass = 1.0f;   // <= 0: from the fixtures' density
    bool enabled = true;
    void applyMass();
};

// One thing the physics world asked of Box2D, in order: a body teleported to a pose, a
// body switched on or off or destroyed, or a step (a timed one and the zero-length
// contact refresh).
// The benchmark's anchor does the same to a bare copy of the world.
struct WorldRequest {
    enum class Kind { Teleport, Enable, Disable, Destroy, Step } kind = Kind::Step;
    b2Body* body = nullptr;
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
    float dt = 0.0f;
};

// The Box2D world and the listener that hands its contacts to Physics for counting.
struct Physics::World : b2ContactListener {
    explicit World(Physics& owner);
    ~World() override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void note(const WorldRequest& r) {
        if (requests) requests->push_back(r);
    }

    Physics& owner;
    b2World world;
    std::vector<WorldRequest>* requests = nullptr;  // null but while a benchmark listens
};

// The Box2D world behind an engine's physics (the benchmark's anchor copies it).
inline b2World& box2dWorld(Physics& physics) { return physics.world().world; }

}  // namespace eng
