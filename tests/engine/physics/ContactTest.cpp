// Contact events after the physics step, bodies moved through transforms, impulses.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

using namespace eng;

namespace {
// Runs small physics scenes frame by frame at a fixed time step and checks what contact handlers
// heard, where bodies ended up and what bounds colliders report. Each test builds its own World,
// whose engine owns the scene; a Toucher on an object counts the callbacks and may switch off or
// destroy an object from inside one. Scene changes made between frames are generally judged after
// the next step, so the number of frames run before an expectation is part of the test. The later
// tests ask Physics and the colliders directly for overlaps and bounds.
constexpr float kDt = 1.0f / 60.0f;

// Counts the contact notifications of its object, and may act on the other object.
struct Toucher : Component {
    int triggerBegins = 0, triggerEnds = 0, begins = 0, continues = 0, ends = 0;
    std::vector<std::string> others;  // names seen at trigger begin
    enum class Act { None, DeactivateOther, DestroyOther, DeactivateSelf } act = Act::None;
    // Runs inside the begin callbacks, while contact events are still being delivered, so it tests
    // that a handler may remove either object of the pair. With Act::None it does nothing.
    void react(GameObject& other) {
        if (act == Act::DeactivateOther) other.setActive(false);
        if (act == Act::DestroyOther) engine().destroy(&other);
        if (act == Act::DeactivateSelf) gameObject().setActive(false);
    }
    void onTriggerBegin(GameObject& other) override {
        ++triggerBegins;
        // The name is copied before react runs, because react may destroy the other object.
        others.push_back(other.name);
        react(other);
    }
    void onTriggerEnd(GameObject&) override { ++triggerEnds; }
    void onCollisionBegin(GameObject& other) override {
        ++begins;
        react(other);
    }
    void onCollisionContinue(GameObject&) override { ++continues; }
    void onCollisionEnd(GameObject&) override { ++ends; }
};

struct World {
    Engine e;
    // Sixty frames make one simulated second; the tests work out distances and fall times from
    // that.
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kDt);
    }
    GameObject& floor() {
        GameObject& f = e.createObject("floor");
        // The centre at -0.5 with a height of 1 puts the top surface at y = 0, so a circle of
        // radius 0.5 rests on it with its centre at y = 0.5.
        f.setPosition({0, -0.5f, 0});
        f.addComponent<BoxCollider2D>().size = {40, 1};
        return f;
    }
    // A dynamic body: Rigidbody2D first, then its colliders.
    GameObject& body(const char* name, Vec3 at, float gravityScale = 1.0f, bool triggerBox = false) {
        GameObject& b = e.createObject(name);
        b.setPosition(at);
        Rigidbody2D& rb = b.addComponent<Rigidbody2D>();
        rb.setGravityScale(gravityScale);
        // The trigger variant gets a box of the default size instead of the solid circle, so such
        // a body reports overlaps but is not held up by anything.
        if (triggerBox) {
            auto& box = b.addComponent<BoxCollider2D>();
            box.isTrigger = true;
        } else {
            b.addComponent<CircleCollider2D>().radius = 0.5f;
        }
        return b;
    }
};
}  // namespace

TEST(Contacts, SolidContactBeginsOnceContinuesWhileTouchingAndEndsOnce) {
    World w;
    GameObject& floor = w.floor();
    Toucher& floorSide = floor.addComponent<Toucher>();
    GameObject& ball = w.body("ball", {0, 2, 0});
    Toucher& t = ball.addComponent<Toucher>();
    // The ball's underside starts 1.5 above the floor. With gravity near 9.8 the fall takes about
    // 0.55 s, or 33 frames, which leaves well over the 60 touching frames asked for below.
    w.frames(120);
    EXPECT_EQ(t.begins, 1);
    EXPECT_EQ(floorSide.begins, 1);
    EXPECT_GT(t.continues, 60);
    // Both objects of a pair must be told of the same steps; a difference here would mean one side
    // missed a notification.
    EXPECT_EQ(t.continues, floorSide.continues);
    EXPECT_EQ(t.ends, 0);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.05f);
    ball.getComponent<Rigidbody2D>()->addImpulse({0, 10});
    w.frames(20);
    EXPECT_EQ(t.ends, 1);
    EXPECT_EQ(floorSide.ends, 1);
    EXPECT_EQ(t.triggerBegins, 0);
}

// The contacts delivered after a step describe the world after that step: a body thrown
// clear of the floor hears the end at once, with no "still touching" in between.
TEST(Contacts, BodyThrownClearOfTheFloorEndsItsContactInThatSameStep) {
    World w;
    w.floor();
    GameObject& ball = w.body("ball", {0, 2, 0});
    Toucher& t = ball.addComponent<Toucher>();
    w.frames(120);
    ASSERT_EQ(t.begins, 1);
    // How many steps the ball has rested depends on the frame it landed in, so the count is
    // compared with this snapshot and not with a fixed number.
    const int continuesBefore = t.continues;
    ball.getComponent<Rigidbody2D>()->addImpulse({0, 10});
    w.frames(1);
    EXPECT_EQ(t.continues, continuesBefore);
    EXPECT_EQ(t.ends, 1);
}

TEST(Contacts, TriggerBeginsOnceForABodyWithSeveralColliders) {
    World w;
    GameObject& zone = w.e.createObject("zone");
    auto& box = zone.addComponent<BoxCollider2D>();
    box.isTrigger = true;
    // The zone spans y -1 to 1. The ball's colliders reach down to 3.5, so they fall 2.5 units
    // before touching it.
    box.size = {2, 2};
    Toucher& zoneSide = zone.addComponent<Toucher>();
    GameObject& ball = w.body("ball", {0, 4, 0});
    ball.addComponent<BoxCollider2D>().offset = {0.2f, 0};  // a second collider, same object
    Toucher& t = ball.addComponent<Toucher>();
    w.frames(60);  // falling in (about 0.75 s to the zone's top)
    // The circle and the offset box each overlap the zone, yet one begin is expected: contacts are
    // counted per pair of objects, not per pair of colliders.
    EXPECT_EQ(t.triggerBegins, 1);
    EXPECT_EQ(zoneSide.triggerBegins, 1);
    w.frames(100);  // through and far below
    EXPECT_EQ(t.triggerBegins, 1);
    // The end may come only when the last of the ball's colliders has left; reporting one per
    // collider would give 2.
    EXPECT_EQ(t.triggerEnds, 1);
    EXPECT_EQ(zoneSide.triggerEnds, 1);
    EXPECT_EQ(t.begins + t.continues, 0) << "a trigger never reports solid contacts";
}

TEST(Contacts, GroupMovedThroughItsTransformEntersADynamicBodysTrigger) {
    for (bool kinematic : {false, true}) {
        World w;
        // The player is the dynamic body here. Box2D makes contacts only where at least one body
        // is dynamic, so static and kinematic parts can be noticed by this trigger but not by one
        // another. Zero gravity keeps it at the origin.
        GameObject& player = w.body("player", {0, 0, 0}, 0.0f, true);
        Toucher& t = player.addComponent<Toucher>();
        GameObject& group = w.e.createObject("group");
        group.setPosition({20, 0, 0});
        for (int i = 0; i < 5; ++i) {
            GameObject& part = w.e.createObject("part" + std::to_string(i), &group);
            // The parts stand at y = -0.4, -0.2, 0, 0.2 and 0.4, so after the jump all five lie
            // within the player's box, which reaches from -0.5 to 0.5.
            part.setLocalPosition({0, static_cast<float>(i - 2) * 0.2f, 0});
            // The body goes on before the collider, the same order as in World::body. Without it
            // the part is a lone collider, which is the static case.
            if (kinematic) part.addComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
            part.addComponent<BoxCollider2D>().size = {0.5f, 0.15f};
        }
        w.frames(3);
        EXPECT_EQ(t.triggerBegins, 0);
        group.setPosition({0, 0, 0});  // one jump, no sweep: a teleport
        w.frames(1);
        EXPECT_EQ(t.triggerBegins, 5) << (kinematic ? "kinematic" : "static");
        // The order in which contacts of one step are delivered is not part of the rule, so the
        // names are sorted before comparing.
        std::sort(t.others.begin(), t.others.end());
        EXPECT_EQ(t.others, (std::vector<std::string>{"part0", "part1", "part2", "part3", "part4"}));
        w.frames(5);
        EXPECT_EQ(t.triggerBegins, 5);
        group.setPosition({-20, 0, 0});
        w.frames(1);
        EXPECT_EQ(t.triggerEnds, 5);
    }
}

TEST(Contacts, DeactivatingOrDestroyingInsideAHandlerEndsTheContactForTheOtherSide) {
    const Toucher::Act acts[] = {Toucher::Act::DeactivateOther, Toucher::Act::DestroyOther,
                                 Toucher::Act::DeactivateSelf};
    for (Toucher::Act act : acts) {
        World w;
        GameObject& pickup = w.e.createObject("pickup");
        pickup.setPosition({0, 0, 0});
        auto& box = pickup.addComponent<BoxCollider2D>();
        box.isTrigger = true;
        Toucher& pickupSide = pickup.addComponent<Toucher>();
        // A Ref turns false once its object is destroyed, which lets the checks below tell a
        // destroyed pickup from a merely inactive one.
        Ref<GameObject> pickupRef = &pickup;
        GameObject& player = w.body("player", {0, 0.2f, 0}, 0.0f);
        Toucher& t = player.addComponent<Toucher>();
        // Whichever side acts, it is the pickup that goes away and the player that stays. That is
        // why the same expectations on the player's counts hold for all three acts.
        Toucher& actor = act == Toucher::Act::DeactivateSelf ? pickupSide : t;
        actor.act = act;
        // The two overlap from the start and nothing moves them apart, so the single trigger end
        // can come only from the pickup's removal.
        w.frames(10);
        EXPECT_EQ(t.triggerBegins, 1) << static_cast<int>(act);
        EXPECT_EQ(t.triggerEnds, 1) << static_cast<int>(act);
        // pickupSide refers to a component of the pickup and dangles once that is destroyed, so it
        // may be read only while the Ref still holds.
        if (pickupRef) {
            EXPECT_EQ(pickupSide.triggerEnds, 0) << "an inactive object hears nothing";
        }
        // No pair may stay on record for an object that is gone or inactive, or a later step could
        // report on it again.
        EXPECT_EQ(Physics::of(w.e).contactPairCount(), 0u);
        EXPECT_EQ(static_cast<bool>(pickupRef), act != Toucher::Act::DestroyOther);
    }
}

TEST(Contacts, DestroyingABodyWithSeveralCollidersIsClean) {
    World w;
    w.floor();
    GameObject& crate = w.body("crate", {0, 1, 0});
    crate.addComponent<BoxCollider2D>();
    crate.addComponent<PolygonCollider2D>().points = {{0, 0}, {0.5f, 0}, {0, 0.5f}};
    // Half a second is enough to drop the 0.5 units to the floor, so the crate is destroyed while
    // it has live contacts through a body with three colliders.
    w.frames(30);
    w.e.destroy(&crate);
    w.frames(2);
    EXPECT_EQ(w.e.find("crate"), nullptr);
    EXPECT_EQ(Physics::of(w.e).contactPairCount(), 0u);
    // The same with the body removed alone: the colliders stay, bodiless, harmlessly.
    GameObject& other = w.body("other", {3, 1, 0});
    other.addComponent<BoxCollider2D>();
    w.frames(30);
    // Only the component is destroyed, not its object. The frames that follow step the world with
    // the colliders left behind.
    w.e.destroy(other.getComponent<Rigidbody2D>());
    w.frames(30);
    EXPECT_EQ(other.getComponent<Rigidbody2D>(), nullptr);
}

TEST(Bodies, AnImpulseChangesVelocityByImpulseOverMass) {
    const float masses[] = {0.25f, 1.0f, 2.0f, 5.0f};
    for (float m : masses) {
        World w;
        GameObject& b = w.e.createObject("b");
        Rigidbody2D& rb = b.addComponent<Rigidbody2D>();
        rb.mass = m;
        rb.setGravityScale(0.0f);
        b.addComponent<BoxCollider2D>().size = {2, 3};  // density must not change the mass
        rb.addImpulse({3, -6});
        // Read before any frame has run: the impulse must show in the velocity at once. For a mass
        // of 0.25 that is 3 / 0.25 = 12 across and -6 / 0.25 = -24 down.
        EXPECT_NEAR(rb.velocity().x, 3 / m, 1e-4f) << m;
        EXPECT_NEAR(rb.velocity().y, -6 / m, 1e-4f) << m;
        w.frames(30);
        // Thirty frames are half a second, so the body of mass 0.25 travels 12 * 0.5 = 6 units.
        EXPECT_NEAR(b.position().x, 3 / m * 0.5f, 1e-3f) << m;
    }
}

TEST(Bodies, DeactivatedBodyStopsAndKeepsItsVelocityForLater) {
    World w;
    GameObject& b = w.body("b", {0, 0, 0}, 0.0f);
    Rigidbody2D& rb = *b.getComponent<Rigidbody2D>();
    rb.setVelocity({2, 0});
    w.frames(30);
    float x = b.position().x;
    b.setActive(false);
    w.frames(30);
    // Exact equality is meant: an inactive body's position must not be touched at all, not even by
    // rounding.
    EXPECT_EQ(b.position().x, x);
    b.setActive(true);
    w.frames(30);
    // The kept velocity of 2 over half a second adds 1 unit; a velocity lost while inactive would
    // add nothing.
    EXPECT_NEAR(b.position().x, x + 1.0f, 1e-3f);
}

// The overlap query finds solid colliders by tag where they stood at the last step, skipping
// triggers and other tags; a collider reports the box around it.
TEST(Contacts, SolidOverlapQueryFindsTaggedSolidsOnly) {
    World w;
    GameObject& ground = w.floor();  // x -20..20, y -1..0
    ground.tag = "Ground";
    GameObject& zone = w.e.createObject("zone");
    zone.tag = "Ground";
    zone.setPosition({30, 5, 0});
    zone.addComponent<BoxCollider2D>().isTrigger = true;
    GameObject& wall = w.e.createObject("wall");
    wall.tag = "Wall";
    wall.setPosition({-30, 5, 0});
    wall.addComponent<BoxCollider2D>();
    // The query answers from the last step, so one must run before the new colliders can be found.
    w.frames(1);
    Physics& p = Physics::of(w.e);
    EXPECT_TRUE(p.solidOverlaps({-1, -5}, {1, 0.1f}, "Ground"));
    // The query box starts 0.1 above the floor's top, enough to clear the thin skin around a
    // polygon.
    EXPECT_FALSE(p.solidOverlaps({-1, 0.1f}, {1, 3}, "Ground")) << "above the floor";
    EXPECT_FALSE(p.solidOverlaps({20.5f, -5}, {21, 0}, "Ground")) << "beside it";
    EXPECT_FALSE(p.solidOverlaps({29, 4}, {31, 6}, "Ground")) << "a trigger";
    EXPECT_FALSE(p.solidOverlaps({-31, 4}, {-29, 6}, "Ground")) << "another tag";
    EXPECT_TRUE(p.solidOverlaps({-31, 4}, {-29, 6}, "Wall"));
    ground.setPosition({100, -0.5f, 0});
    EXPECT_TRUE(p.solidOverlaps({-1, -5}, {1, 0.1f}, "Ground")) << "until the next step";
    w.frames(1);
    EXPECT_FALSE(p.solidOverlaps({-1, -5}, {1, 0.1f}, "Ground"));
    Vec2 lo, hi;
    ASSERT_TRUE(wall.getComponent<BoxCollider2D>()->worldBounds(lo, hi));
    EXPECT_NEAR(lo.x, -30.5f, 0.02f);  // a polygon keeps a thin skin around it
    EXPECT_NEAR(hi.y, 5.5f, 0.02f);
}

// A collider has world bounds only while it is in the world. A switched-off body has no
// broad-phase entry: asking it for a box must say "none", not read a box it does not have
// (the autopilot asked every part in view, switched-off ones too).
TEST(Physics, WorldBoundsOnlyWhileTheColliderIsInTheWorld) {
    // One row of the table: how the object is built, what is done to it after the first step, and
    // whether some collider on it should then report bounds.
    struct Case {
        const char* what;
        bool rigid;
        std::function<void(GameObject&)> change;  // between the first step and the question
        bool expected;
    };
    const std::vector<Case> cases = {
        {"lone collider, stepped", false, [](GameObject&) {}, true},
        {"rigid body, stepped", true, [](GameObject&) {}, true},
        {"rigid body switched off alone", true,
         [](GameObject& o) { o.getComponent<Rigidbody2D>()->setEnabled(false); }, false},
        {"object switched off", true, [](GameObject& o) { o.setActive(false); }, false},
        {"lone collider's object switched off", false, [](GameObject& o) { o.setActive(false); }, false},
        {"collider added to a switched-off rigid body", true,
         [](GameObject& o) {
             o.getComponent<Rigidbody2D>()->setEnabled(false);
             o.addComponent<CircleCollider2D>();
         },
         false},
        {"rigid body switched off and on again", true,
         [](GameObject& o) {
             o.getComponent<Rigidbody2D>()->setEnabled(false);
             o.getComponent<Rigidbody2D>()->setEnabled(true);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject& o = w.e.createObject("thing");
        o.setPosition({3, 4, 0});
        if (c.rigid) o.addComponent<Rigidbody2D>().setGravityScale(0.0f);
        o.addComponent<BoxCollider2D>().size = {2, 2};
        w.frames(1);
        c.change(o);
        // Only a flush, no further step: the answer must already be right between a change and the
        // next physics step.
        w.e.flush();
        // Values no case can produce, so bounds that were never filled in cannot pass for the
        // expected ones.
        Vec2 lo{-99, -99}, hi{-99, -99};
        bool any = false;
        // All colliders are asked because one case adds a second one. Where bounds are expected
        // there is a single collider, so lo and hi are its own.
        for (auto& comp : o.components()) {
            auto* col = dynamic_cast<Collider2D*>(comp.get());
            if (col && col->worldBounds(lo, hi)) any = true;
        }
        EXPECT_EQ(any, c.expected);
        if (c.expected) {
            // A box 2 wide centred on (3, 4) has its left side at 3 - 1 = 2 and its top at 4 + 1 =
            // 5.
            EXPECT_NEAR(lo.x, 2.0f, 0.02f);
            EXPECT_NEAR(hi.y, 5.0f, 0.02f);
        }
    }
}

// A collider two levels down follows every way its ancestors' transforms can change, at the
// next step: the world looks a pose up again only when something on its way up has moved,
// so each of these ways must count as a move.
TEST(Contacts, ColliderFollowsEveryChangeOfItsAncestorsAtTheNextStep) {
    // A change to the hierarchy and the box it should give. Turning top by 90 degrees swings the
    // part's offset from (1, 0) to (0, 1), so it sits at (10, 1) and its box runs from (9.5, 0.5)
    // to (10.5, 1.5). Scaling top by 2 doubles both the offset and the box: centre 12, x from 11
    // to 13.
    struct Case {
        const char* what;
        std::function<void(GameObject& top, GameObject& mid, GameObject& other)> change;
        Vec2 lo, hi;  // the part's box afterwards
    };
    // The part: a 1 x 1 box at local (1, 0) under `mid`, which sits at (0, 0) under `top` at (10, 0).
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&, GameObject&) {}, {10.5f, -0.5f}, {11.5f, 0.5f}},
        {"top's local position", [](GameObject& top, GameObject&, GameObject&) { top.setLocalPosition({20, 0, 0}); },
         {20.5f, -0.5f}, {21.5f, 0.5f}},
        {"mid's world position", [](GameObject&, GameObject& mid, GameObject&) { mid.setPosition({10, 5, 0}); },
         {10.5f, 4.5f}, {11.5f, 5.5f}},
        {"top turned a quarter", [](GameObject& top, GameObject&, GameObject&) { top.rotateZ(90); },
         {9.5f, 0.5f}, {10.5f, 1.5f}},
        {"mid's local angles", [](GameObject&, GameObject& mid, GameObject&) { mid.setLocalEuler({0, 0, 180}); },
         {8.5f, -0.5f}, {9.5f, 0.5f}},
        {"mid's world angles", [](GameObject&, GameObject& mid, GameObject&) { mid.setEulerAngles({0, 0, 180}); },
         {8.5f, -0.5f}, {9.5f, 0.5f}},
        {"top scaled twice", [](GameObject& top, GameObject&, GameObject&) { top.setLocalScale({2, 2, 1}); },
         {11.0f, -1.0f}, {13.0f, 1.0f}},
        {"mid moved under another parent, local values kept",
         [](GameObject&, GameObject& mid, GameObject& other) { mid.setParent(&other, false); }, {-4.5f, -0.5f},
         {-3.5f, 0.5f}},
        {"mid moved to the top level, world kept",
         [](GameObject&, GameObject& mid, GameObject&) { mid.setParent(nullptr, true); }, {10.5f, -0.5f},
         {11.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        GameObject& top = w.e.createObject("top");
        top.setPosition({10, 0, 0});
        GameObject& mid = w.e.createObject("mid", &top);
        GameObject& part = w.e.createObject("part", &mid);
        part.setLocalPosition({1, 0, 0});
        auto& box = part.addComponent<BoxCollider2D>();
        box.size = {1, 1};
        GameObject& other = w.e.createObject("other");
        other.setPosition({-5, 0, 0});
        // The poses must have been taken up by the world before the change; on a first step
        // everything is new and a missed move would go unseen.
        w.frames(2);
        c.change(top, mid, other);
        // Exactly one step, since a collider that catches up a step late must fail.
        w.frames(1);
        Vec2 lo, hi;
        ASSERT_TRUE(box.worldBounds(lo, hi));
        // Box2D pads its boxes by a small margin.
        EXPECT_NEAR(lo.x, c.lo.x, 0.05f);
        EXPECT_NEAR(lo.y, c.lo.y, 0.05f);
        EXPECT_NEAR(hi.x, c.hi.x, 0.05f);
        EXPECT_NEAR(hi.y, c.hi.y, 0.05f);
    }
}
