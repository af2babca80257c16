// 2D physics over Box2D: rigid bodies, colliders and contact events.
//
// Contacts come from Box2D's listener per fixture pair, are counted per object pair and are
// delivered after the step: begin once, continue at every later step while a solid pair
// touches, end once. Nothing touches the Box2D world from inside its callbacks.
// Bodies whose transform was moved by code (kinematic, static or a dashing dynamic body)
// are teleported before the step; dynamic bodies write their pose back after it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Engine;
class GameObject;
class Collider2D;
class Rigidbody2D;

enum class BodyType { Dynamic, Kinematic, Static };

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

class Physics : public b2ContactListener {
public:
    explicit Physics(Engine& engine);
    ~Physics() override;

    b2World& world() { return world_; }
    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Whether a solid (not trigger) collider whose object carries `tag` overlaps the box
    // from `min` to `max`, as its pose stood at the last physics step.
    bool solidOverlaps(Vec2 min, Vec2 max, std::string_view tag);

    PhysicsBody* createBody(GameObject& obj, BodyType type);
    void destroyBody(PhysicsBody* body);
    void setBodyEnabled(PhysicsBody* body, bool enabled);

    // Called by the frame loop: teleport moved bodies, step, write back dynamic poses.
    void step(float dt);
    void deliverContacts();
    size_t contactPairCount() const { return pairs_.size(); }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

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
    static bool pairOrder(const GameObject* a, const GameObject* b);
    Pair* findPair(const GameObject* a, const GameObject* b);
    void endContactsOf(GameObject* obj);
    void dispatch(Kind kind, GameObject* a, GameObject* b);
    void pushPose(PhysicsBody& pb);

    Engine& engine_;
    b2World world_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;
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

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    PhysicsBody* body_ = nullptr;
    float gravityScale_ = 1.0f;
    Vec2 velocity_{};
};

class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vec2 offset{};
    float friction = 0.0f;
    float restitution = 0.0f;
    float density = 1.0f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    // Rebuilds the fixture (after a change of size or of the object's scale).
    void rebuild();
    // The box around the collider as it stood at the last physics step; false before the
    // collider has a fixture.
    bool worldBounds(Vec2& min, Vec2& max) const;
    b2Fixture* fixture() const { return fixture_; }
    // True when a field was changed since the fixture was built (the step rebuilds it then).
    bool changedSinceBuild() const;

protected:
    virtual void makeShape(Vec3 scale, b2FixtureDef& def, b2PolygonShape& poly, b2CircleShape& circle) const = 0;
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
    b2Fixture* fixture_ = nullptr;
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
    void makeShape(Vec3 scale, b2FixtureDef& def, b2PolygonShape& poly, b2CircleShape& circle) const override;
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
    void makeShape(Vec3 scale, b2FixtureDef& def, b2PolygonShape& poly, b2CircleShape& circle) const override;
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
    void makeShape(Vec3 scale, b2FixtureDef& def, b2PolygonShape& poly, b2CircleShape& circle) const override;
    bool shapeChanged() const override { return !(points == builtPoints_); }
    void rememberShape() override { builtPoints_ = points; }

private:
    std::vector<Vec2> builtPoints_{};
};

}  // namespace eng
