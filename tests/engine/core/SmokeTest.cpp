/*
 * Runs one engine through lifecycle hooks, a timed sequence and 2D physics in a single test, so
 * that they are also exercised together. The parts share the engine and build on each other: the
 * scene is loaded first, then the sequence and the physics objects are added to it while it runs.
 * Hooks append to a log owned by the test, and the sequence and contacts are counted in the
 * components themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

using namespace eng;

namespace {
struct Counter : Component {
    std::vector<std::string>* log;
    explicit Counter(std::vector<std::string>* l) : log(l) {}
    void onCreate() override { log->push_back(gameObject().name + ":create"); }
    void onEnable() override { log->push_back(gameObject().name + ":enable"); }
    void onStart() override { log->push_back(gameObject().name + ":start"); }
    void onDisable() override { log->push_back(gameObject().name + ":disable"); }
};
struct Seq : Component {
    WaitSeconds w{0.1f};
    int steps = 0;
    Routine run() {
        for (int i = 0; i < 10; ++i) {
            ++steps;
            co_await w;
        }
        ++steps;
    }
};
struct Toucher : Component {
    int begins = 0, continues = 0, ends = 0, triggers = 0;
    void onCollisionBegin(GameObject&) override { ++begins; }
    void onCollisionContinue(GameObject&) override { ++continues; }
    void onCollisionEnd(GameObject&) override { ++ends; }
    void onTriggerBegin(GameObject&) override { ++triggers; }
};
}  // namespace

TEST(Smoke, LifecycleRoutinesPhysics) {
    std::vector<std::string> log;  // outlives the engine, whose teardown still reports disables
    Engine e;
    e.registerScene(0, "s", [&](Engine& en) {
        auto& a = en.createObject("a");
        a.addComponent<Counter>(&log);
        auto& b = en.createObject("b", &a);
        b.addComponent<Counter>(&log);
        // Switched off inside the builder, so b leaves no entries until it is activated below.
        b.setActive(false);
    });
    e.loadScene(0);
    e.applyPendingLoad();
    e.frame(1.0f / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:start"}));
    e.find("b")->setActive(true);
    e.frame(1.0f / 60);
    EXPECT_EQ(log.back(), "b:start");

    auto& s = e.createObject("seq");
    auto& q = s.addComponent<Seq>();
    q.startRoutine(q.run());
    EXPECT_EQ(q.steps, 1);
    // Ten waits of 0.1 s fill these 60 frames: 1 step at the start plus 10 make 11.
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(q.steps, 11);

    auto& floor = e.createObject("floor");
    // One unit high and centred on y 0, so its top is at 0.5. The ball must come to rest with its
    // centre at 1.0, half a unit above that.
    floor.addComponent<BoxCollider2D>().size = {20, 1};
    auto& ball = e.createObject("ball");
    ball.setPosition({0, 2, 0});
    ball.addComponent<Rigidbody2D>();
    ball.addComponent<CircleCollider2D>();
    auto& t = ball.addComponent<Toucher>();
    for (int i = 0; i < 120; ++i) e.frame(1.0f / 60);
    // A ball that stays down reports one begin and then continues; a second begin would mean that
    // contact was lost and found again.
    EXPECT_EQ(t.begins, 1);
    EXPECT_GT(t.continues, 10);
    EXPECT_NEAR(ball.position().y, 1.0f, 0.05f);
    // The upward push lifts the ball off the floor, which must report exactly one end within ten
    // frames.
    ball.getComponent<Rigidbody2D>()->addImpulse({0, 10});
    for (int i = 0; i < 10; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(t.ends, 1);
}
