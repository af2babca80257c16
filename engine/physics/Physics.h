// 2D physics over Box2D: rigid bodies, colliders and contact events.
//
// Contacts come from Box2D's listener per fixture pair, are counted per object pair and are
// delivered after the step: begin once, continue at every later step while a solid pair
// touches, end once. Nothing touches the Box2D world from inside its callbacks.
// Bodies whose transform was moved by code (kinematic, static or a dashing dynamic body)
// are teleported before the step; dynamic bodies write their pose back after it.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class b2Fixture;

namespace eng {

class Engine;
class GameObject;
class Collider2D;
class Rigidbody2D;
// A body of the world, defined with the world in the physics module's own header.
struct PhysicsBody;

enum class BodyType { Dynamic, Kinematic, Static };

class Physics : public StepWorld {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;
    // The engine's physics world, made and installed on first use.
    static Physics& of(Engine& engine);
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Whether a solid (not trigger) collider whose object carries `tag` overlaps the box
    // from `min` to `max`, as its pose stood at the last physics step.
    bool solidOverlaps(Vec2 min, Vec2 max, std::string_view tag);

    PhysicsBody* createBody(GameObject& obj, BodyType type);
    void destroyBody(PhysicsBody* body);
    void setBodyEnabled(PhysicsBody* body, bool enabled);

    // Called by the frame loop at each physics step: teleport moved bodies, step, write
    // back dynamic poses, then deliver the contacts.
    void step(float dt) override;
    size_t contactPairCount() const { return pairs_.size(); }

    // The Box2D world and its listener (engine/physics/Box2DWorld.h).
    struct World;
    World& world() { return *world_; }

private:
    struct Pair {
        Ref<GameObject> a;
        Ref<GameObject> b;
        const GameObject* aPtr = nullptr;
        const GameObject* bPtr = nullptr;
        int count = 0;
        bool trigger = false;
        bool begun = false;      // begin delivered
        bool touched = false;    // a begin came from Box2D
        bool remove = false;
    };
    enum class Kind { TriggerBegin, TriggerEnd, CollisionBegin, CollisionContinue, CollisionEnd };
    friend struct World;
    void advance(float dt);
    void deliverContacts();
    void beginContact(GameObject* a, GameObject* b, bool sensor);
    void endContact(GameObject* a, GameObject* b);
    static bool pairOrder(const GameObject* a, const GameObject* b);
    Pair* findPair(const GameObject* a, const GameObject* b);
    void endContactsOf(GameObject* obj);
    void dispatch(Kind kind, GameObject* a, GameObject* b);
    void pushPose(PhysicsBody& pb);
    void pushPose(PhysicsBody& pb, Vec3 position, float rotationZ);

    Engine& engine_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
    // The switched-on bodies, in bodies_'s order, made again after a body is made,
    // destroyed or switched: a stage holds many more parked bodies than moving ones.
    std::vector<PhysicsBody*> active_;
    bool activeStale_ = true;
    std::vector<Pair> pairs_;
};

class Rigidbody2D : public Component {
public:
    const char* className() const override { return "Rigidbody2D"; }

    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;
    bool fixedRotation = true;
    float linearDamping = 0.0f;

    float gravityScale() const;
    void setGravityScale(float s);
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Impulse mode: the velocity changes at once by impulse / mass.
    void addImpulse(Vec2 impulse);

    PhysicsBody* physicsBody() { return body_; }
    PhysicsBody* ensureBody();
    // Applies the fields above to the body when they were changed after it was made
    // (the physics step calls this; so do the velocity operations).
    void syncSettings();

    void reserveMemory(pool::Hold& hold) const override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    PhysicsBody* body_ = nullptr;
    float gravityScale_ = 1.0f;
    Vec2 velocity_{};
};

// A collider's outline in its body's frame, scaled: what the physics module makes a
// Box2D shape of.
struct ColliderShape {
    static constexpr int kMaxPoints = 8;
    enum class Kind { Box, Circle, Polygon } kind = Kind::Box;
    Vec2 centre{};      // box and circle
    Vec2 halfSize{};    // box
    float radius = 0.0f;  // circle
    std::array<Vec2, kMaxPoints> points{};  // polygon, counter-clockwise
    int pointCount = 0;
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.0f;
    float restitution = 0.0f;
    float density = 1.0f;

    void reserveMemory(pool::Hold& hold) const override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Rebuilds the fixture (after a change of size or of the object's scale).
    void rebuild();
    // The box around the collider as the physics world holds it (after the last step or
    // teleport); false while the collider is out of the world: before it has a fixture,
    // and while its body is switched off (its object or its rigid body disabled).
    bool worldBounds(Vec2& min, Vec2& max) const;
    bool hasFixture() const { return fixture_ != nullptr; }
    // The enabled colliders, in the order they were enabled (what is drawn round the
    // bodies asks here, without walking the scene).
    static const std::vector<Collider2D*>& all();
    // True when a field was changed since the fixture was built (the step rebuilds it then).
    bool changedSinceBuild() const;

protected:
    virtual ColliderShape makeShape(Vec3 scale) const = 0;
    // The shape fields of the subclass, compared with and copied to their built values.
    virtual bool shapeChanged() const = 0;
    virtual void rememberShape() = 0;

private:
    friend class Physics;
    friend class Rigidbody2D;
    void attach();
    void detach();
    PhysicsBody* body_ = nullptr;
    bool ownsBody_ = false;
    b2Fixture* fixture_ = nullptr;  // opaque here: only the physics module looks inside
    struct Built {
        bool isTrigger = false;
        Vec2 offset{};
        float friction = 0.0f, restitution = 0.0f, density = 0.0f;
    } built_;
};

class BoxCollider2D : public Collider2D {
public:
    const char* className() const override { return "BoxCollider2D"; }
    Vec2 size{1, 1};

protected:
    ColliderShape makeShape(Vec3 scale) const override;
    bool shapeChanged() const override { return !(size == builtSize_); }
    void rememberShape() override { builtSize_ = size; }

private:
    Vec2 builtSize_{};
};

class CircleCollider2D : public Collider2D {
public:
    const char* className() const override { return "CircleCollider2D"; }
    float radius = 0.5f;

protected:
    ColliderShape makeShape(Vec3 scale) const override;
    bool shapeChanged() const override { return !(radius == builtRadius_); }
    void rememberShape() override { builtRadius_ = radius; }

private:
    float builtRadius_{};
};

// A convex polygon of at most 8 points, counter-clockwise.
class PolygonCollider2D : public Collider2D {
public:
    const char* className() const override { return "PolygonCollider2D"; }
    std::vector<Vec2> points;

protected:
    ColliderShape makeShape(Vec3 scale) const override;
    bool shapeChanged() const override { return !(points == builtPoints_); }
    void rememberShape() override { builtPoints_ = points; }

private:
    std::vector<Vec2> builtPoints_{};
};

}  // namespace eng
