// Hook order of components: scene load, instantiation, activation, destruction, start order.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>
#include <utility>

#include "Probe.h"

using namespace eng;
using testing_probe::Journal;
using testing_probe::Probe;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// root (active) > kid (active) > grandkid (active), root > sleeper (inactive), built as a
// scene so that the inactive one is never created.
void buildTree(Engine& e, Journal& j);
// Loads the tree at once instead of at the end of a frame. The builder captures j by reference and
// runs inside applyPendingLoad, so the journal is already filled when this returns.
void loadTree(Engine& e, Journal& j) {
    e.registerScene(0, "tree", [&](Engine& en) { buildTree(en, j); });
    e.loadScene(0);
    e.applyPendingLoad();
}

void buildTree(Engine& e, Journal& j) {
    GameObject& root = e.createObject("root");
    root.addComponent<Probe>(&j);
    GameObject& kid = e.createObject("kid", &root);
    kid.addComponent<Probe>(&j);
    e.createObject("grandkid", &kid).addComponent<Probe>(&j);
    // The sleeper is switched off only after its Probe was added. That leaves no journal entries
    // because hooks are held back while a scene is being built; done directly on a running engine,
    // the same order gives create, enable and disable.
    GameObject& sleeper = e.createObject("sleeper", &root);
    sleeper.addComponent<Probe>(&j);
    sleeper.setActive(false);
}
}  // namespace

TEST(Lifecycle, SceneLoadCreatesAndEnablesParentFirstAndStartsAtTheFirstFrame) {
    Journal j;  // outlives the engine: its teardown still writes here
    Engine e;
    loadTree(e, j);
    // Each object gets create and enable together before its child gets either, so a child's
    // onCreate can rely on an enabled parent. The sleeper must be absent altogether.
    EXPECT_EQ(
        j, (Journal{"root:create", "root:enable", "kid:create", "kid:enable", "grandkid:create", "grandkid:enable"}));
    j.clear();
    // Start is not part of the load: it comes with the first frame, again parent first.
    e.frame(kDt);
    EXPECT_EQ(j, (Journal{"root:start", "kid:start", "grandkid:start"}));
    j.clear();
    e.frame(kDt);
    EXPECT_TRUE(j.empty()) << "start runs once";
}

TEST(Lifecycle, HooksWaitUntilATemplateIsBuilt) {
    Journal j;  // outlives the engine: its teardown still writes here
    Engine e;
    bool childSeenAtCreate = false;
    struct LooksForChild : Component {
        bool* seen;
        explicit LooksForChild(bool* s) : seen(s) {}
        // The child is added after this component, so it can be found here only if onCreate is
        // held back until the template's build function has returned.
        void onCreate() override { *seen = gameObject().findChild("part") != nullptr; }
    };
    ObjectTemplate tpl{"group", [&](GameObject& root) {
                           root.addComponent<LooksForChild>(&childSeenAtCreate);
                           root.addComponent<Probe>(&j);
                           GameObject& part = root.engine().createObject("part", &root);
                           part.addComponent<Probe>(&j);
                       }};
    // The position passed in applies to the root of the new group.
    GameObject& g = e.instantiate(tpl, nullptr, {4, 2, 0});
    EXPECT_TRUE(childSeenAtCreate);
    EXPECT_EQ(g.position(), Vec3(4, 2, 0));
    EXPECT_EQ(j, (Journal{"group:create", "group:enable", "part:create", "part:enable"}));

    // The same template is reused with only this flag changed. The journal is cleared first so
    // that entries from the first instance cannot hide a hook that ran too early.
    tpl.startActive = false;
    j.clear();
    GameObject& idle = e.instantiate(tpl);
    EXPECT_TRUE(j.empty()) << "an inactive template gets no hooks";
    // The first activation does the postponed work immediately, without a frame: the whole group
    // is created and enabled in the order an active template would have given.
    idle.setActive(true);
    EXPECT_EQ(j, (Journal{"group:create", "group:enable", "part:create", "part:enable"}));
}

TEST(Lifecycle, ParentActivationReachesActiveChildrenOnly) {
    Journal j;  // outlives the engine: its teardown still writes here
    Engine e;
    loadTree(e, j);
    // This frame uses up the pending starts, so the later expectations hold only what setActive
    // causes and the sleeper's own start.
    e.frame(kDt);
    GameObject& root = *e.find("root");
    struct Case {
        bool active;
        Journal expected;
    };
    // The cases run in order on one root, each from the state the one before left: off, on, then
    // on again. The sleeper appears in none of them because its own flag is still off, whatever
    // its parent does.
    const Case cases[] = {
        {false, {"root:disable", "kid:disable", "grandkid:disable"}},
        {true, {"root:enable", "kid:enable", "grandkid:enable"}},  // created once only
        {true, {}},                                                // no change, no hooks
    };
    for (const Case& c : cases) {
        j.clear();
        root.setActive(c.active);
        EXPECT_EQ(j, c.expected) << "setActive(" << c.active << ")";
    }
    j.clear();
    // The root is active again after the last case, so the sleeper's own flag is all that held it
    // back. It is created only now, and its start follows in the next frame.
    e.find("sleeper")->setActive(true);
    e.frame(kDt);
    EXPECT_EQ(j, (Journal{"sleeper:create", "sleeper:enable", "sleeper:start"}));
}

TEST(Lifecycle, DestructionIsQueuedThenDisablesAndDestroysTheSubtree) {
    Journal j;  // outlives the engine: its teardown still writes here
    Engine e;
    loadTree(e, j);
    e.frame(kDt);
    // Both handles are taken before the destruction to show that they turn empty by themselves,
    // including the one to an object that never received a hook.
    Ref<GameObject> kid = e.find("kid");
    Ref<GameObject> sleeper = e.find("sleeper");
    j.clear();
    e.destroy(e.find("root"));
    EXPECT_TRUE(j.empty()) << "nothing happens before the end of the frame";
    EXPECT_TRUE(kid);
    // The queued destruction is carried out within this frame. The whole subtree is disabled
    // before anything in it is destroyed, so an onDestroy never runs while a relative is still
    // enabled.
    e.frame(kDt);
    // The never-created sleeper gets no onDestroy.
    EXPECT_EQ(j, (Journal{"root:disable", "kid:disable", "grandkid:disable", "root:destroy", "kid:destroy",
                          "grandkid:destroy"}));
    EXPECT_FALSE(kid);
    EXPECT_FALSE(sleeper);
    EXPECT_TRUE(e.roots().empty());
}

TEST(Lifecycle, StartsFollowStartOrderThenEnableOrder) {
    Journal j;  // outlives the engine: its teardown still writes here
    Engine e;
    // Lower numbers start first: -100, -1, 0, 0, 5. The two zeros keep the order in which they
    // were enabled, so a comes before b although c, made after both, starts ahead of them.
    const std::pair<const char*, int> made[] = {{"late", 5}, {"first", -100}, {"a", 0}, {"b", 0}, {"c", -1}};
    for (auto [name, order] : made) e.createObject(name).addComponent<Probe>(&j, order);
    // Outside a scene load, create and enable run as soon as the component is added; they are
    // dropped here to leave only the starts.
    j.clear();
    e.frame(kDt);
    EXPECT_EQ(j, (Journal{"first:start", "c:start", "a:start", "b:start", "late:start"}));
}

TEST(Lifecycle, ComponentDeactivatedBeforeItsFirstFrameStartsOnlyOnceBack) {
    Journal j;  // outlives the engine: its teardown still writes here
    Engine e;
    GameObject& o = e.createObject("o");
    o.addComponent<Probe>(&j);
    o.setActive(false);
    // A start is still pending when the object goes off. The frame must pass over it without
    // losing it, since it is due after reactivation.
    e.frame(kDt);
    EXPECT_EQ(j, (Journal{"o:create", "o:enable", "o:disable"}));
    o.setActive(true);
    e.frame(kDt);
    // Only the last entry is compared, because the reactivation adds another enable before the
    // start.
    EXPECT_EQ(j.back(), "o:start");
}

TEST(Lifecycle, EveryFrameHooksSkipDisabledComponentsAndTheOnesNotStarted) {
    Engine e;
    struct Ticker : Component {
        int frames = 0, steps = 0;
        void onFrame() override { ++frames; }
        void onPhysicsStep() override { ++steps; }
    };
    GameObject& o = e.createObject("o");
    Ticker& t = o.addComponent<Ticker>();
    // A frame of 1/60 s yields exactly one physics step here, so both counters reach 3. The first
    // frame counts too: a component gets its frame hook in the same frame as its start.
    for (int i = 0; i < 3; ++i) e.frame(kDt);
    EXPECT_EQ(t.frames, 3);
    EXPECT_EQ(t.steps, 3);
    t.setEnabled(false);
    e.frame(kDt);
    EXPECT_EQ(t.frames, 3);
    t.setEnabled(true);
    e.setTimeScale(0.0f);
    e.frame(kDt);
    EXPECT_EQ(t.frames, 4) << "frames run while paused";
    // The step count has stood at 3 since before the component was disabled, so this covers the
    // disabled frame as well as the paused one.
    EXPECT_EQ(t.steps, 3) << "physics does not";
}

// The frame walk passes over components without an onFrame; those that have one are still
// called in enable order after slots empty and the list is compacted, one switched off by
// an earlier call in the same walk is not called, and one switched on during the walk
// waits for the next frame.
TEST(Lifecycle, FrameCallsKeepEnableOrderAcrossCompactionAndChangesDuringTheWalk) {
    Engine e;
    Journal j;
    struct Silent : Component {};
    struct Named : Component {
        Journal* journal = nullptr;
        std::function<void()> during;
        void onFrame() override {
            journal->push_back(gameObject().name);
            if (during) std::exchange(during, {})();
        }
    };
    auto named = [&](const char* name) -> Named& {
        Named& n = e.createObject(name).addComponent<Named>();
        n.journal = &j;
        return n;
    };
    GameObject& s1 = e.createObject("s1");
    s1.addComponent<Silent>();
    Named& a = named("a");
    e.createObject("s2").addComponent<Silent>();
    Named& b = named("b");
    Named& c = named("c");
    auto frame = [&] {
        j.clear();
        e.frame(kDt);
        return j;
    };
    EXPECT_EQ(frame(), (Journal{"a", "b", "c"}));
    s1.setActive(false);  // an empty slot before all of them; the frame's end compacts
    EXPECT_EQ(frame(), (Journal{"a", "b", "c"}));
    EXPECT_EQ(frame(), (Journal{"a", "b", "c"}));
    Named* d = nullptr;
    a.during = [&] {
        c.gameObject().setActive(false);
        d = &named("d");
    };
    EXPECT_EQ(frame(), (Journal{"a", "b"})) << "c was switched off, d switched on, by a's call";
    EXPECT_EQ(frame(), (Journal{"a", "b", "d"}));
    b.during = [&] { c.gameObject().setActive(true); };
    EXPECT_EQ(frame(), (Journal{"a", "b", "d"}));
    EXPECT_EQ(frame(), (Journal{"a", "b", "d", "c"})) << "switched on again, c comes last";
    s1.setActive(true);
    a.gameObject().setActive(false);
    EXPECT_EQ(frame(), (Journal{"b", "d", "c"}));
}

// ---- what developer builds refuse --------------------------------------------------------

namespace {
struct Base : eng::Component {};
struct Derived : Base {};
struct Other : Base {};
}  // namespace

// A Ref converts upward by itself; downward only through refCast, which checks the type.
static_assert(std::is_convertible_v<eng::Ref<Derived>, eng::Ref<Base>>);
static_assert(!std::is_constructible_v<eng::Ref<Derived>, eng::Ref<Base>>);
static_assert(!std::is_constructible_v<eng::Ref<Derived>, eng::Ref<Other>>);

TEST(Ref, RefCastGoesDownOnlyToTheRightType) {
    eng::Engine e;
    eng::GameObject& o = e.createObject("o");
    eng::Ref<Base> asBase = &o.addComponent<Derived>();
    EXPECT_EQ(eng::refCast<Derived>(asBase).get(), o.getComponent<Derived>());
    EXPECT_FALSE(eng::refCast<Other>(asBase));
    EXPECT_FALSE(eng::refCast<Derived>(eng::Ref<Base>{}));
}

#if POLYRUN_CHECKS
TEST(RefusalDeathTest, ADeadRefDereferencedStopsAndNamesTheCheck) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    eng::Engine e;
    eng::GameObject& o = e.createObject("gone");
    eng::Ref<eng::GameObject> ref = &o;
    e.destroy(&o);
    e.flush();
    ASSERT_FALSE(ref);
    EXPECT_DEATH((void)ref->name, "refused: an empty Ref .* test the Ref first");
    EXPECT_DEATH((void)*ref, "refused: an empty Ref");
}

namespace {
// Destroys another object at once from its own onDestroy, which is never legal.
struct ImmediateDestroyer : eng::Component {
    eng::GameObject* victim = nullptr;
    void onDestroy() override {
        engine().destroy(victim);
        engine().flush();
    }
};
}  // namespace

TEST(RefusalDeathTest, AnImmediateDestroyInsideADestroyStopsAndNamesTheQueue) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            eng::Engine e;
            eng::GameObject& victim = e.createObject("victim");
            eng::GameObject& killer = e.createObject("killer");
            killer.addComponent<ImmediateDestroyer>().victim = &victim;
            e.destroy(&killer);
            e.flush();
        },
        "refused: an object was destroyed at once .* call Engine::destroy");
}
#endif
