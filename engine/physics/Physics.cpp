// Box2D world, pose syncing and contact bookkeeping.
#include "engine/physics/Physics.h"

#include "engine/physics/Box2DWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
constexpr float kRadToDeg = 57.295779513082320876f;
constexpr float kDegToRad = 1.0f / kRadToDeg;
// Room made once: the bodies of a busy stage, and the colliders of one body (a collider list
// that never grows keeps to one pool block).
constexpr size_t kBodiesReserved = 512;
constexpr size_t kCollidersPerBody = 4;

// The pool memory of a body made when a component goes live: the body and its collider list.
void reserveBody(pool::Hold& hold) {
    hold.take(sizeof(PhysicsBody));
    hold.take(kCollidersPerBody * sizeof(Collider2D*));
}

b2BodyType toBox2D(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
    }
    return b2_staticBody;
}

static_assert(ColliderShape::kMaxPoints == b2_maxPolygonVertices);

// Box2D asserts on degenerate outlines; check the points first (no three in a line,
// one turning direction).
bool isConvexOutline(const Vec2* pts, int n) {
    int sign = 0;
    for (int i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(cross) < 1e-6f) return false;
        int s = cross > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

GameObject* objectOf(b2Fixture* f) {
    // Collider2D::rebuild() stores the collider here, so a collider must destroy its fixture
    // before it goes away itself.
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    return c ? &c->gameObject() : nullptr;
}
}  // namespace

// Box2D derives a body's mass from the densities of its fixtures; this puts the configured mass
// over that result, with the centre on the body's origin. It has to run again after whatever makes
// Box2D recompute the mass, such as a new fixture or a change of type or fixed rotation.
void PhysicsBody::applyMass() {
    if (!body || body->GetType() != b2_dynamicBody || mass <= 0.0f) return;
    b2MassData md;
    body->GetMassData(&md);
    md.mass = mass;
    md.center = b2Vec2(0, 0);
    md.I = std::max(md.I, 0.01f);
    body->SetMassData(&md);
}

Physics::World::World(Physics& owner) : owner(owner), world(b2Vec2(0.0f, -9.81f)) {
    world.SetContactListener(this);
    // Bodies moved through their transform must wake what they touch; simplest is to
    // never let anything sleep (the game has a few dozen bodies at most).
    world.SetAllowSleeping(false);
}

Physics::World::~World() { world.SetContactListener(nullptr); }

Physics::Physics(Engine& engine) : engine_(engine), world_(std::make_unique<World>(*this)) {
    pairs_.reserve(64);
    bodies_.reserve(kBodiesReserved);
    active_.reserve(kBodiesReserved);
}

Physics::~Physics() {
    world_->world.SetContactListener(nullptr);
    for (auto& b : bodies_)
        if (b->body) world_->world.DestroyBody(b->body);
}

Vec2 Physics::gravity() const {
    b2Vec2 g = world_->world.GetGravity();
    return {g.x, g.y};
}

void Physics::setGravity(Vec2 g) { world_->world.SetGravity(b2Vec2(g.x, g.y)); }

bool Physics::solidOverlaps(Vec2 min, Vec2 max, std::string_view tag) {
    struct Query : b2QueryCallback {
        b2AABB box;
        std::string_view tag;
        bool found = false;
        bool ReportFixture(b2Fixture* f) override {
            if (f->IsSensor()) return true;
            GameObject* o = objectOf(f);
            if (!o || o->tag != tag || !b2TestOverlap(f->GetAABB(0), box)) return true;
            found = true;
            return false;  // one is enough
        }
    } query;
    query.box.lowerBound = b2Vec2(min.x, min.y);
    query.box.upperBound = b2Vec2(max.x, max.y);
    query.tag = tag;
    world_->world.QueryAABB(&query, query.box);
    return query.found;
}

PhysicsBody* Physics::createBody(GameObject& obj, BodyType type) {
    auto pb = std::make_unique<PhysicsBody>();
    pb->object = &obj;
    b2BodyDef def;
    def.type = toBox2D(type);
    Vec3 p = obj.position();
    def.position.Set(p.x, p.y);
    def.angle = obj.worldRotationZ() * kDegToRad;
    def.fixedRotation = true;
    def.bullet = false;
    pb->body = world_->world.CreateBody(&def);
    pb->colliders.reserve(kCollidersPerBody);
    pb->syncedPosition = p;
    pb->syncedRotation = obj.worldRotationZ();
    pb->builtScale = obj.lossyScale();
    pb->checkedAt = GameObject::transformClock();
    PhysicsBody* raw = pb.get();
    bodies_.push_back(std::move(pb));
    activeStale_ = true;
    return raw;
}

void Physics::destroyBody(PhysicsBody* body) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& p) { return p.get() == body; });
    if (it == bodies_.end()) return;
    GameObject* obj = body->object;
    if (body->body) {
        world_->note({WorldRequest::Kind::Destroy, body->body});
        world_->world.DestroyBody(body->body);  // EndContact runs for its touching contacts
    }
    bodies_.erase(it);
    activeStale_ = true;
    if (obj) endContactsOf(obj);
}

void Physics::endContactsOf(GameObject* obj) {
    // The object is on its way out and will not be there at the next delivery: tell the
    // other side now, while both still exist, so nobody keeps believing it is touching
    // (standing on a floor that was destroyed, inside a pickup that was taken).
    if (engine_.tearingDown()) return;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        if (p.remove || p.count > 0 || (p.aPtr != obj && p.bPtr != obj)) continue;
        // Marked before the handlers run, so a handler that destroys the other object as well
        // cannot make the same end go out twice.
        p.remove = true;
        // A pair whose begin was never delivered gets no end either.
        if (!p.begun || !p.a || !p.b) continue;
        bool trigger = p.trigger;
        GameObject* a = p.a.get();
        GameObject* b = p.b.get();
        dispatch(trigger ? Kind::TriggerEnd : Kind::CollisionEnd, a, b);
    }
}

void Physics::pushPose(PhysicsBody& pb) {
    const WorldPose pose = pb.object->worldPose();
    pushPose(pb, pose.position, pose.rotationZ);
}

void Physics::pushPose(PhysicsBody& pb, Vec3 p, float rot) {
    pb.body->SetTransform(b2Vec2(p.x, p.y), rot * kDegToRad);
    pb.body->SetAwake(true);
    world_->note({WorldRequest::Kind::Teleport, pb.body, b2Vec2(p.x, p.y), rot * kDegToRad});
    pb.syncedPosition = p;
    pb.syncedRotation = rot;
}

void Physics::setBodyEnabled(PhysicsBody* body, bool enabled) {
    if (!body || !body->body || body->enabled == enabled) return;
    body->enabled = enabled;
    activeStale_ = true;
    if (enabled) pushPose(*body);
    body->body->SetEnabled(enabled);
    world_->note({enabled ? WorldRequest::Kind::Enable : WorldRequest::Kind::Disable, body->body});
}

Physics& Physics::of(Engine& engine) {
    if (!engine.stepWorld()) engine.setStepWorld(std::make_unique<Physics>(engine));
    // Physics is the only step world there is.
    assert(dynamic_cast<Physics*>(engine.stepWorld()));
    return static_cast<Physics&>(*engine.stepWorld());
}

void Physics::step(float dt) {
    advance(dt);
    deliverContacts();
}

void Physics::advance(float dt) {
    if (activeStale_) {
        active_.clear();
        for (auto& pb : bodies_)
            if (pb->enabled && pb->body) active_.push_back(pb.get());
        activeStale_ = false;
    }
    // Nothing below makes, destroys or switches a body, so the list holds for the step.
    for (PhysicsBody* pbp : active_) {
        PhysicsBody& pb = *pbp;
        if (pb.rigidbody) pb.rigidbody->syncSettings();
        // Most bodies stand still from one step to the next (the floor, parked pickups):
        // their pose is worked out again only when something on their way up has moved.
        bool rescaled = false;
        WorldPose pose;
        const bool moved = !pb.object->transformUnchangedSince(pb.checkedAt);
        if (moved) {
            pose = pb.object->worldPose();
            rescaled = !(pose.scale == pb.builtScale);
            pb.builtScale = pose.scale;
        }
        for (Collider2D* c : pb.colliders)
            if (rescaled || c->changedSinceBuild()) c->rebuild();
        if (moved) {
            if (!(pose.position == pb.syncedPosition) || pose.rotationZ != pb.syncedRotation)
                pushPose(pb, pose.position, pose.rotationZ);
            pb.checkedAt = GameObject::transformClock();
        }
    }
    world_->note({WorldRequest::Kind::Step, nullptr, {}, 0.0f, dt});
    world_->world.Step(dt, kVelocityIterations, kPositionIterations);
    // Box2D decides which pairs touch at the start of a step, before it moves anything, so
    // its verdict after the step describes the world one step ago: a figure that has just
    // jumped clear of the floor would still be reported standing on it. A step of zero
    // length runs that test again on the new positions and moves nothing, so the contacts
    // delivered below are those of the world as it now is.
    world_->world.Step(0.0f, kVelocityIterations, kPositionIterations);
    for (PhysicsBody* pbp : active_) {
        PhysicsBody& pb = *pbp;
        if (pb.body->GetType() != b2_dynamicBody) continue;
        b2Vec2 bp = pb.body->GetPosition();
        Vec3 p = pb.object->position();
        p.x = bp.x;
        p.y = bp.y;
        pb.object->setPosition(p);
        if (!pb.body->IsFixedRotation()) {
            float rot = pb.body->GetAngle() * kRadToDeg;
            Vec3 e = pb.object->eulerAngles();
            e.z = rot;
            pb.object->setEulerAngles(e);
        }
        pb.syncedPosition = pb.object->position();
        pb.syncedRotation = pb.object->worldRotationZ();
        pb.checkedAt = GameObject::transformClock();
    }
}

// Pairs are keyed in slot order, not address order: the order in which the two sides hear
// of a contact must not depend on where the heap put them, or replays would drift.
bool Physics::pairOrder(const GameObject* a, const GameObject* b) { return a->slotIndex() < b->slotIndex(); }

// Accepts the two objects in either order. The addresses alone would not do, since a new object
// can get the address of a dead one; the Refs must still be alive too. The result is valid only
// until pairs_ grows or is compacted.
Physics::Pair* Physics::findPair(const GameObject* a, const GameObject* b) {
    if (pairOrder(b, a)) std::swap(a, b);
    for (auto& p : pairs_)
        if (!p.remove && p.aPtr == a && p.bPtr == b && p.a && p.b) return &p;
    return nullptr;
}

void Physics::World::BeginContact(b2Contact* contact) {
    owner.beginContact(objectOf(contact->GetFixtureA()), objectOf(contact->GetFixtureB()),
                       contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor());
}

void Physics::World::EndContact(b2Contact* contact) {
    owner.endContact(objectOf(contact->GetFixtureA()), objectOf(contact->GetFixtureB()));
}

void Physics::beginContact(GameObject* a, GameObject* b, bool sensor) {
    if (!a || !b || a == b) return;
    if (pairOrder(b, a)) std::swap(a, b);
    Pair* p = findPair(a, b);
    if (!p) {
        Pair np;
        np.a = a;
        np.b = b;
        np.aPtr = a;
        np.bPtr = b;
        pairs_.push_back(np);
        p = &pairs_.back();
    }
    ++p->count;
    p->touched = true;
    p->trigger = p->trigger || sensor;
}

void Physics::endContact(GameObject* a, GameObject* b) {
    if (!a || !b || a == b) return;
    if (Pair* p = findPair(a, b)) --p->count;
}

// Tells a first, then b. Callers pass the sides in slot order, so the order of messages is the
// same in a replay.
void Physics::dispatch(Kind kind, GameObject* a, GameObject* b) {
    auto send = [kind](GameObject* self, GameObject* other) {
        if (!self || !other) return;
        Ref<GameObject> selfRef = self;
        Ref<GameObject> otherRef = other;
        for (size_t i = 0; i < self->components().size(); ++i) {
            if (!selfRef || !otherRef) return;
            Component* c = self->components()[i].get();
            // Asked just before each call, so a component switched off by an earlier handler is
            // not told.
            if (!c->isActiveAndEnabled()) continue;
            switch (kind) {
                case Kind::TriggerBegin: c->onTriggerBegin(*other); break;
                case Kind::TriggerEnd: c->onTriggerEnd(*other); break;
                case Kind::CollisionBegin: c->onCollisionBegin(*other); break;
                case Kind::CollisionContinue: c->onCollisionContinue(*other); break;
                case Kind::CollisionEnd: c->onCollisionEnd(*other); break;
            }
        }
    };
    Ref<GameObject> bRef = b;
    send(a, b);
    send(bRef.get(), a);
}

void Physics::deliverContacts() {
    // Index loop: handlers may deactivate bodies, which ends contacts (counts drop) but
    // never adds pairs outside the Box2D step.
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        // Turns the counts into messages. Touching and not yet announced gives a begin; touching
        // and announced gives a continue, for solid contacts only; a count of 0 gives the end. A
        // new contact therefore gets its first continue one delivery after its begin.
        GameObject* a = p.a.get();
        GameObject* b = p.b.get();
        if (!a || !b) {
            p.remove = true;
            continue;
        }
        bool trigger = p.trigger;
        if (p.count > 0 && !p.begun) {
            // Set before the handlers run: if one of them destroys a body, endContactsOf() must
            // see that a begin went out and send the matching end.
            p.begun = true;
            dispatch(trigger ? Kind::TriggerBegin : Kind::CollisionBegin, a, b);
        } else if (p.count > 0 && !trigger) {
            dispatch(Kind::CollisionContinue, a, b);
        } else if (p.count <= 0) {
            Pair& q = pairs_[i];
            // Set first, so endContactsOf() passes over this pair if a handler below destroys one
            // of the objects.
            q.remove = true;
            if (!q.begun && q.touched) {  // began and ended within one step
                q.begun = true;
                dispatch(trigger ? Kind::TriggerBegin : Kind::CollisionBegin, a, b);
            }
            // The Refs are read again because the begin handlers just above may have destroyed
            // either side.
            if (pairs_[i].begun && pairs_[i].a && pairs_[i].b)
                dispatch(trigger ? Kind::TriggerEnd : Kind::CollisionEnd, pairs_[i].a.get(), pairs_[i].b.get());
        }
    }
    // Compacted only after the loop, so the indices stay valid while handlers run.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return p.remove; }),
                 pairs_.end());
}

// ---- Rigidbody2D ---------------------------------------------------------------------

void Rigidbody2D::reserveMemory(pool::Hold& hold) const { reserveBody(hold); }

PhysicsBody* Rigidbody2D::ensureBody() {
    if (body_) return body_;
    body_ = Physics::of(engine()).createBody(gameObject(), bodyType);
    body_->rigidbody = this;
    body_->mass = mass;
    body_->body->SetFixedRotation(fixedRotation);
    body_->body->SetGravityScale(gravityScale_);
    body_->body->SetLinearVelocity(b2Vec2(velocity_.x, velocity_.y));
    body_->body->SetLinearDamping(linearDamping);
    body_->applyMass();
    return body_;
}

// Carries the component's plain fields over to Box2D. step() calls it for each enabled body, and
// setVelocity() and addImpulse() call it first so that they act on the current settings.
void Rigidbody2D::syncSettings() {
    if (!body_ || !body_->body) return;
    b2Body* b = body_->body;
    // Needed besides the mass comparison: if only fixedRotation changes, body_->mass still equals
    // mass, yet Box2D has replaced the value with one from the densities.
    bool massReset = false;
    if (b->GetType() != toBox2D(bodyType)) {
        b->SetType(toBox2D(bodyType));
        massReset = true;
    }
    if (b->IsFixedRotation() != fixedRotation) {
        b->SetFixedRotation(fixedRotation);
        massReset = true;
    }
    if (b->GetLinearDamping() != linearDamping) b->SetLinearDamping(linearDamping);
    if (body_->mass != mass || massReset) {
        body_->mass = mass;
        body_->applyMass();
    }
}

void Rigidbody2D::onEnable() {
    bool fresh = body_ == nullptr;
    ensureBody();
    if (!fresh) Physics::of(engine()).setBodyEnabled(body_, true);
}

void Rigidbody2D::onDisable() {
    if (body_) {
        b2Vec2 v = body_->body->GetLinearVelocity();
        velocity_ = {v.x, v.y};
        Physics::of(engine()).setBodyEnabled(body_, false);
    }
}

void Rigidbody2D::onDestroy() {
    if (!body_) return;
    // detach() takes each collider out of the list, so empty it from the back.
    while (!body_->colliders.empty()) body_->colliders.back()->detach();
    Physics::of(engine()).destroyBody(body_);
    body_ = nullptr;
}

float Rigidbody2D::gravityScale() const { return body_ ? body_->body->GetGravityScale() : gravityScale_; }

void Rigidbody2D::setGravityScale(float s) {
    gravityScale_ = s;
    if (body_) body_->body->SetGravityScale(s);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    // Box2D ignores a velocity set on a static body, so a bodyType just changed to Dynamic must be
    // applied first.
    syncSettings();
    if (body_) body_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
    if (!body_) {
        // Without a body the impulse goes straight into the stored velocity: an impulse of 6 at
        // mass 2 adds 3. A mass of 0 or less counts as 1.
        velocity_ = velocity_ + impulse * (mass > 0.0f ? 1.0f / mass : 1.0f);
        return;
    }
    syncSettings();  // the impulse must see the mass set just before it
    body_->body->ApplyLinearImpulseToCenter(b2Vec2(impulse.x, impulse.y), true);
}

// ---- colliders ---------------------------------------------------------------------------

void Collider2D::reserveMemory(pool::Hold& hold) const {
    // A collider beside a rigidbody goes on that body (reserved by the rigidbody).
    if (!gameObject().getComponent<Rigidbody2D>()) reserveBody(hold);
}

void Collider2D::attach() {
    if (fixture_) return;
    if (!body_) {
        if (auto* rb = gameObject().getComponent<Rigidbody2D>()) {
            body_ = rb->ensureBody();
            ownsBody_ = false;
        } else {
            body_ = Physics::of(engine()).createBody(gameObject(), BodyType::Static);
            ownsBody_ = true;
        }
        body_->colliders.push_back(this);
    }
    rebuild();
}

bool Collider2D::worldBounds(Vec2& min, Vec2& max) const {
    // A switched-off body has no broad-phase proxy, so no box: it is not in the world.
    if (!fixture_ || !fixture_->GetBody()->IsEnabled()) return false;
    const b2AABB& box = fixture_->GetAABB(0);
    min = {box.lowerBound.x, box.lowerBound.y};
    max = {box.upperBound.x, box.upperBound.y};
    return true;
}

void Collider2D::rebuild() {
    if (!body_ || !body_->body) return;
    if (fixture_) {
        body_->body->DestroyFixture(fixture_);
        fixture_ = nullptr;
    }
    const ColliderShape shape = makeShape(gameObject().lossyScale());
    b2FixtureDef def;
    b2PolygonShape poly;
    b2CircleShape circle;
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            poly.SetAsBox(shape.halfSize.x, shape.halfSize.y, b2Vec2(shape.centre.x, shape.centre.y), 0.0f);
            def.shape = &poly;
            break;
        case ColliderShape::Kind::Circle:
            circle.m_radius = shape.radius;
            circle.m_p.Set(shape.centre.x, shape.centre.y);
            def.shape = &circle;
            break;
        case ColliderShape::Kind::Polygon: {
            b2Vec2 pts[b2_maxPolygonVertices];
            for (int i = 0; i < shape.pointCount; ++i) pts[i].Set(shape.points[i].x, shape.points[i].y);
            poly.Set(pts, shape.pointCount);
            def.shape = &poly;
            break;
        }
    }
    def.isSensor = isTrigger;
    def.friction = friction;
    def.restitution = restitution;
    def.density = density;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = body_->body->CreateFixture(&def);
    built_ = {isTrigger, offset, friction, restitution, density};
    rememberShape();
    body_->applyMass();
}

bool Collider2D::changedSinceBuild() const {
    if (!fixture_) return false;
    return isTrigger != built_.isTrigger || !(offset == built_.offset) || friction != built_.friction ||
           restitution != built_.restitution || density != built_.density || shapeChanged();
}

void Collider2D::detach() {
    if (body_ && body_->body && fixture_) body_->body->DestroyFixture(fixture_);
    fixture_ = nullptr;
    if (body_) {
        auto& v = body_->colliders;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        if (ownsBody_) Physics::of(engine()).destroyBody(body_);
    }
    body_ = nullptr;
    ownsBody_ = false;
}

namespace {
std::vector<Collider2D*>& colliderList() {
    static std::vector<Collider2D*> v;
    return v;
}
}  // namespace

const std::vector<Collider2D*>& Collider2D::all() { return colliderList(); }

void Collider2D::onEnable() {
    colliderList().push_back(this);
    if (!fixture_) attach();
    if (ownsBody_) Physics::of(engine()).setBodyEnabled(body_, true);
}

void Collider2D::onDisable() {
    auto& list = colliderList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // A collider switched off alone leaves the body; with its object it goes with the body.
    if (ownsBody_) {
        Physics::of(engine()).setBodyEnabled(body_, false);
    } else if (gameObject().activeInHierarchy() && body_ && fixture_) {
        body_->body->DestroyFixture(fixture_);
        fixture_ = nullptr;
    }
}

void Collider2D::onDestroy() { detach(); }

ColliderShape BoxCollider2D::makeShape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfSize = {std::max(0.001f, std::fabs(size.x * scale.x) * 0.5f), std::max(0.001f, std::fabs(size.y * scale.y) * 0.5f)};
    s.centre = {offset.x * scale.x, offset.y * scale.y};
    return s;
}

ColliderShape CircleCollider2D::makeShape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.radius = std::max(0.001f, radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    s.centre = {offset.x * scale.x, offset.y * scale.y};
    return s;
}

ColliderShape PolygonCollider2D::makeShape(Vec3 scale) const {
    ColliderShape s;
    int n = static_cast<int>(std::min<size_t>(points.size(), ColliderShape::kMaxPoints));
    for (int i = 0; i < n; ++i)
        s.points[i] = {(points[i].x + offset.x) * scale.x, (points[i].y + offset.y) * scale.y};
    if (n < 3 || !isConvexOutline(s.points.data(), n)) {
        Log::warn("PolygonCollider2D on \"" + gameObject().name + "\" has no valid convex outline; using a small circle.");
        s.kind = ColliderShape::Kind::Circle;
        s.radius = 0.1f;
        s.centre = {};
        return s;
    }
    s.kind = ColliderShape::Kind::Polygon;
    s.pointCount = n;
    return s;
}

}  // namespace eng
