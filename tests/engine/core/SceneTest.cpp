// Scene loads: kept objects survive, everything else goes and its handles read empty.
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"

using namespace eng;
using testing_probe::Journal;
using testing_probe::Probe;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// The static handle outlives any one engine. As a Ref it reads empty once its component is
// destroyed, so reading it after a load tells whether the kept component survived.
struct Store : Component {
    inline static Ref<Store> instance;
    void onCreate() override { instance = this; }
};

void registerTwoScenes(Engine& e, Journal& j) {
    e.registerScene(0, "Menu", [&j](Engine& en) {
        GameObject& keeper = en.createObject("keeper");
        keeper.addComponent<Probe>(&j);
        keeper.addComponent<Store>();
        en.keepAcrossLoads(keeper);
        GameObject& button = en.createObject("button");
        button.addComponent<Probe>(&j);
        // Has no Probe, so its removal together with the button shows only through its handle.
        en.createObject("label", &button);
    });
    e.registerScene(1, "Stage", [&j](Engine& en) { en.createObject("player").addComponent<Probe>(&j); });
}
}  // namespace

TEST(SceneLoad, KeepsKeptObjectsAndEmptiesTheHandlesOfTheRest) {
    Journal j;  // outlives the engine: its teardown still writes here
    Engine e;
    registerTwoScenes(e, j);
    e.loadScene(0);
    e.applyPendingLoad();
    // Lets the menu's objects start now, so that no start entries mix with those of the next load.
    e.frame(kDt);
    Ref<GameObject> keeper = e.find("keeper");
    Ref<GameObject> label = e.find("label");
    Ref<Probe> buttonProbe = e.find("button")->getComponent<Probe>();
    ASSERT_TRUE(label && buttonProbe);

    std::vector<std::string> loaded;
    // The listener is registered with the kept object and is called for both loads that follow.
    e.addSceneLoadedListener(keeper.get(), [&](int index, const std::string& name) {
        loaded.push_back(std::to_string(index) + " " + name);
    });
    j.clear();
    e.loadScene("Stage");
    EXPECT_TRUE(label) << "the load waits for the end of the frame";
    // The load is carried out at the end of this frame, after the starts, so the player is created
    // and enabled but has no start entry yet.
    e.frame(kDt);
    EXPECT_FALSE(label);
    EXPECT_FALSE(buttonProbe);
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(Store::instance);
    EXPECT_EQ(e.activeSceneIndex(), 1);
    EXPECT_EQ(e.activeSceneName(), "Stage");
    EXPECT_EQ(loaded, (std::vector<std::string>{"1 Stage"}));
    // The kept object hears nothing; the button goes; the player arrives.
    EXPECT_EQ(j, (Journal{"button:disable", "button:destroy", "player:create", "player:enable"}));
    // The kept object and the new player are the only roots left.
    ASSERT_EQ(e.roots().size(), 2u);

    e.loadScene(1);  // reloading the same scene replaces its objects too
    // Still the old player, since the reload is only queued. After the frame this handle is empty
    // while a search by name finds its replacement.
    Ref<GameObject> player = e.find("player");
    e.frame(kDt);
    EXPECT_FALSE(player);
    EXPECT_NE(e.find("player"), nullptr);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST(SceneLoad, KeepingAChildMovesItToTheRootAndItSurvives) {
    Engine e;
    e.registerScene(0, "a", [](Engine& en) {
        GameObject& parent = en.createObject("parent");
        parent.setPosition({2, 0, 0});
        GameObject& child = en.createObject("child", &parent);
        child.setLocalPosition({1, 0, 0});
        // Keeping a child detaches it from its parent, so the parent can go with the scene without
        // taking the child along.
        en.keepAcrossLoads(child);
    });
    e.registerScene(1, "b", [](Engine&) {});
    e.loadScene(0);
    e.applyPendingLoad();
    Ref<GameObject> child = e.find("child");
    EXPECT_EQ(child->parent(), nullptr);
    // The world position is preserved by the move: 2 from the parent plus 1 local gives 3,
    // although there is no parent any more.
    EXPECT_EQ(child->position(), Vec3(3, 0, 0));
    e.loadScene(1);
    e.applyPendingLoad();
    EXPECT_TRUE(child);
    EXPECT_EQ(e.find("parent"), nullptr);
}

TEST(SceneLoad, UnknownScenesAreRefusedWithAnError) {
    Engine e;
    ScopedLogCapture logs;
    e.registerScene(0, "a", [](Engine& en) { en.createObject("x"); });
    e.loadScene(0);
    e.applyPendingLoad();
    // One bad index and one bad name, each refused with one error. Neither may leave a load
    // pending, so the frame keeps the current scene and its object.
    e.loadScene(9);
    e.loadScene("nowhere");
    e.frame(kDt);
    EXPECT_EQ(e.activeSceneIndex(), 0);
    EXPECT_NE(e.find("x"), nullptr);
    EXPECT_EQ(logs.sink.count(LogLevel::Error), 2u);
}
