// Animation controllers: parameters, transitions, clip sampling, clip events and rebind.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

AnimCondition ifTrue(const char* p) { return {AnimCondition::Kind::IfTrue, p}; }
AnimCondition ifFalse(const char* p) { return {AnimCondition::Kind::IfFalse, p}; }
AnimCondition trigger(const char* p) { return {AnimCondition::Kind::Trigger, p}; }

AnimClip clip(const char* name, float length, bool loop) {
    AnimClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    return c;
}

// A figure-like controller: Idle <-> Run on the flag "Run", Jump on the trigger "Jump" from
// any state, back to Idle after the jump clip; Die from any state while "Die" is set.
struct AnimatorFixture : ::testing::Test {
    Engine engine;
    GameObject* obj = nullptr;
    GameObject* body = nullptr;
    Animator* anim = nullptr;
    int landed = 0;

    void SetUp() override {
        engine.registerScene(0, "s", [this](Engine& e) {
            obj = &e.createObject("figure");
            obj->setLocalPosition({1, 2, 0});
            body = &e.createObject("Body", obj);
            body->setLocalPosition({0, 0.5f, 0});
            anim = &obj->addComponent<Animator>();
            AnimClip idle = clip("Idle", 1.0f, true);
            AnimClip run = clip("Run", 0.5f, true);
            AnimClip jump = clip("Jump", 0.4f, false);
            jump.curves.push_back({"Body", AnimProperty::PositionOffset, {{0, 0, 0}, {0.2f, 0, 1.0f}, {0.4f, 0, 0}}});
            jump.events.push_back({0.4f, "Land"});
            AnimClip die = clip("Die", 0.6f, false);
            die.curves.push_back({"Body", AnimProperty::RotationZ, {{0, 0, 0}, {0.6f, 90, 0}}});
            anim->clips = {shareClip(idle), shareClip(run), shareClip(jump), shareClip(die)};
            anim->initialState = "Idle";
            anim->transitions = {
                {"", "Die", {ifTrue("Die")}, false, 1.0f},
                {"Idle", "Run", {ifTrue("Run")}, false, 1.0f},
                {"Run", "Idle", {ifFalse("Run")}, false, 1.0f},
                {"", "Jump", {trigger("Jump")}, false, 1.0f},
                {"Jump", "Idle", {}, true, 1.0f},
            };
            anim->setOperation("Land", [this] { ++landed; });
        });
        engine.loadScene(0);
        engine.applyPendingLoad();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
};

}  // namespace

TEST_F(AnimatorFixture, FlagsAndTriggersAreKeptUntilUsed) {
    EXPECT_FALSE(anim->getBool("Run"));
    anim->setBool("Run", true);
    EXPECT_TRUE(anim->getBool("Run"));
    EXPECT_FALSE(anim->getBool("Unknown"));
    anim->setBool("Run", false);

    anim->setTrigger("Jump");
    EXPECT_TRUE(anim->hasTrigger("Jump"));
    anim->resetTrigger("Jump");
    EXPECT_FALSE(anim->hasTrigger("Jump"));

    anim->setTrigger("Jump");
    frames(1);
    EXPECT_EQ(anim->currentState(), "Jump");
    EXPECT_FALSE(anim->hasTrigger("Jump")) << "the transition consumes its trigger";
    frames(1);
    EXPECT_EQ(anim->currentState(), "Jump") << "a consumed trigger does not re-enter";
}

TEST_F(AnimatorFixture, TransitionsFollowFlagsTriggersAndExitTimes) {
    struct Step {
        const char* what;
        void (*act)(Animator&);
        int frames;
        const char* state;
    };
    const Step steps[] = {
        {"starts in the initial state", [](Animator&) {}, 1, "Idle"},
        {"flag on", [](Animator& a) { a.setBool("Run", true); }, 1, "Run"},
        {"flag off", [](Animator& a) { a.setBool("Run", false); }, 1, "Idle"},
        {"trigger from any state", [](Animator& a) { a.setTrigger("Jump"); }, 1, "Jump"},
        {"jump clip not yet done", [](Animator&) {}, 20, "Jump"},
        {"exit time reached", [](Animator&) {}, 6, "Idle"},
        {"first listed match wins", [](Animator& a) { a.setBool("Die", true); a.setTrigger("Jump"); }, 1, "Die"},
        {"any-state does not restart itself", [](Animator&) {}, 30, "Die"},
    };
    for (const Step& s : steps) {
        s.act(*anim);
        frames(s.frames);
        EXPECT_EQ(anim->currentState(), s.state) << s.what;
    }
    EXPECT_GT(anim->stateTime(), 0.45f) << "Die kept playing instead of re-entering every frame";
}

TEST_F(AnimatorFixture, ClipMovesTheTargetFromItsBindPose) {
    anim->setTrigger("Jump");
    frames(1 + 11);  // about 0.2 s into the jump: the top of the curve
    EXPECT_NEAR(body->localPosition().y, 0.5f + 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(obj->localPosition().x, 1.0f) << "only the curve's target moves";
}

TEST_F(AnimatorFixture, ClipEventCallsItsOperationOnce) {
    anim->setTrigger("Jump");
    frames(22);  // 0.37 s: not yet
    EXPECT_EQ(landed, 0);
    frames(4);  // past 0.4 s: the event time
    EXPECT_EQ(landed, 1);
    anim->setTrigger("Jump");  // the state is left and entered again: a second landing
    frames(60);
    EXPECT_EQ(landed, 2);
    frames(60);
    EXPECT_EQ(landed, 2) << "a finished clip fires nothing more";
}

TEST_F(AnimatorFixture, RebindRestoresPoseStateAndParameters) {
    anim->setBool("Die", true);
    frames(20);
    ASSERT_EQ(anim->currentState(), "Die");
    ASSERT_GT(body->localEuler().z, 10.0f);
    anim->setTrigger("Jump");
    anim->rebind();
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FALSE(anim->getBool("Die"));
    EXPECT_FALSE(anim->hasTrigger("Jump"));
    EXPECT_FLOAT_EQ(body->localEuler().z, 0.0f);
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.5f);
    frames(5);
    EXPECT_EQ(anim->currentState(), "Idle");
}

// An operation that rebinds from inside its own event (a death animation that resets the
// figure) must leave the bind pose, not the rest of the old clip.
TEST_F(AnimatorFixture, EventThatRebindsWinsOverTheOldClip) {
    AnimClip jump = *anim->clips[2];
    jump.events = {{0.2f, "Land"}};  // at the top of the jump
    anim->clips[2] = shareClip(jump);
    anim->setOperation("Land", [this] {
        ++landed;
        anim->rebind();
    });
    anim->setTrigger("Jump");
    frames(30);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_FLOAT_EQ(body->localPosition().y, 0.5f);
}

TEST(AnimatorLoops, LoopEventsFireEveryPassAndExitTimesCountWholeLoops) {
    Engine engine;
    auto& obj = engine.createObject("spinner");
    auto& anim = obj.addComponent<Animator>();
    int ticks = 0;
    AnimClip spin = clip("Spin", 0.5f, true);
    spin.events.push_back({0.25f, "Tick"});
    anim.clips = {shareClip(spin), shareClip(clip("Rest", 1.0f, false))};
    anim.initialState = "Spin";
    // Two whole loops, then rest: an exit time past one loop must be reachable.
    anim.transitions = {{"Spin", "Rest", {}, true, 2.0f}};
    anim.setOperation("Tick", [&] { ++ticks; });
    engine.flush();
    engine.frame(0.0f);
    for (int i = 0; i < 48; ++i) engine.frame(1.0f / 60.0f);  // 0.8 s: events at 0.25 and 0.75
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(anim.currentState(), "Spin");
    for (int i = 0; i < 17; ++i) engine.frame(1.0f / 60.0f);  // past 1.0 s
    EXPECT_EQ(anim.currentState(), "Rest");
    EXPECT_EQ(ticks, 2);
}

// A controller kept disabled by its template shows its first pose, starts the clip when
// enabled, and after rebind + disable waits in that pose again (a falling part).
TEST(AnimatorEnable, DisabledControllerWaitsInItsFirstPose) {
    Engine engine;
    auto& root = engine.createObject("group");
    auto& part = engine.createObject("Part", &root);
    part.setLocalPosition({0, 1, 0});
    root.setActive(false);
    auto& anim = root.addComponent<Animator>();
    AnimClip drop = clip("Drop", 0.5f, false);
    drop.curves.push_back({"Part", AnimProperty::PositionOffset, {{0, 0, 3}, {0.5f, 0, 0}}});
    anim.clips = {shareClip(drop)};
    anim.setEnabled(false);
    root.setActive(true);
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(part.localPosition().y, 4.0f) << "held above its landing place";

    anim.setEnabled(true);
    for (int i = 0; i < 40; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(part.localPosition().y, 1.0f) << "landed";

    anim.rebind();
    anim.setEnabled(false);
    for (int i = 0; i < 10; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(part.localPosition().y, 4.0f) << "up again for the next pass";
    anim.setEnabled(true);
    for (int i = 0; i < 15; ++i) engine.frame(1.0f / 60.0f);
    EXPECT_LT(part.localPosition().y, 4.0f);
    EXPECT_GT(part.localPosition().y, 1.0f) << "falls again from the top";
}

// The controller looks its names up once; transitions and parameters that come after it
// has run are still followed.
TEST_F(AnimatorFixture, TransitionsAndParametersGivenAfterItRanAreFollowed) {
    frames(2);
    anim->transitions.push_back({"Idle", "Run", {ifTrue("Dash")}, false, 1.0f});
    frames(1);
    EXPECT_EQ(anim->currentState(), "Idle");
    anim->setBool("Dash", true);
    frames(1);
    EXPECT_EQ(anim->currentState(), "Run");
    anim->transitions = {{"Run", "Jump", {trigger("Hop")}, false, 1.0f}};
    anim->setTrigger("Hop");
    frames(1);
    EXPECT_EQ(anim->currentState(), "Jump");
    EXPECT_FALSE(anim->hasTrigger("Hop"));
}
