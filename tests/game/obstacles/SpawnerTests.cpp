// ObstacleManager: spawn timing, item ticks, the pool and the level-up steps.
#include <set>

#include <nlohmann/json.hpp>

#include "ObstacleFixture.h"
#include "game/obstacles/Item.h"
#include "game/obstacles/ObstacleManager.h"

using namespace obstacle_tests;

namespace {

// Drives the obstacle spawner by frame time and by direct calls, and counts which groups of its
// pool become active. makeSpawner sets the stage before it adds the component, and the first frame
// then fills the pool and derives the interval and the number of types from that stage. After that
// a tick either starts a free group or, on some fourth ticks, drops a pickup and starts the group
// later. Setting spawnTime by hand forces a tick, and calling SetObstacle directly skips the
// timer.
class SpawnerTest : public ObstacleTest {
protected:
    game::ObstacleManager& makeSpawner(int scene) {
        gm->sceneIndex = scene;
        auto& om = spawner->addComponent<game::ObstacleManager>();
        const game::ObstacleData* data = &catalogue;
        // The template keeps a pointer to the fixture's catalogue, so the catalogue has to outlive
        // the groups built from it.
        om.obstaclePrefab = {"Group", [data](eng::GameObject& root) { root.addComponent<game::Obstacle>().obs = data; }};
        om.hItemPrefab = {"Heart", [](eng::GameObject& r) { r.tag = "HItem"; r.addComponent<game::Item>(); }};
        om.sdItemPrefab = {"Dash", [](eng::GameObject& r) { r.tag = "SDashItem"; r.addComponent<game::Item>(); }};
        om.itemSpawnPos = {{12.0f, -0.7f, 0.0f}, {12.0f, 1.6f, 0.0f}};
        return om;
    }
    int activeGroups(const game::ObstacleManager& om) const {
        int n = 0;
        for (const auto& g : om.obstacles) n += g && g->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(SpawnerTest, FirstTickComesStrictlyAfterTheIntervalOfTheStage) {
    struct Case {
        int scene;
        int framesWithoutTick;  // frames of 0.25 s before the first tick
        int types;
        float cool;
    };
    // 14 x 0.25 is exactly 3.5 and 12 x 0.25 exactly 3.0. Quarter seconds add up without rounding
    // in a float, so the timer can be stopped right on the interval.
    for (Case c : {Case{1, 14, 2, 3.5f}, Case{4, 14, 2, 3.5f}, Case{7, 12, 13, 3.0f}}) {
        SCOPED_TRACE(c.scene);
        eng::Engine fresh;  // one engine per case
        eng::GameObject& gmObj = fresh.createObject("GameManager");
        gmObj.setActive(false);
        auto& g = gmObj.addComponent<game::GameManager>();
        game::GameManager::instance = &g;
        g.sceneIndex = c.scene;
        eng::GameObject& sp = fresh.createObject("Spawner");
        sp.setPosition(kSpawn);
        auto& om = sp.addComponent<game::ObstacleManager>();
        const game::ObstacleData* data = &catalogue;
        om.obstaclePrefab = {"Group", [data](eng::GameObject& root) { root.addComponent<game::Obstacle>().obs = data; }};
        // A frame of zero length starts the spawner without adding anything to its timer.
        fresh.frame(0.0f);
        EXPECT_EQ(om.obsTypes, c.types);
        EXPECT_FLOAT_EQ(om.spawnCool, c.cool);
        ASSERT_EQ(om.obstacles.size(), 10u);
        for (const auto& o : om.obstacles) EXPECT_FALSE(o->activeSelf());
        for (int i = 0; i < c.framesWithoutTick; ++i) fresh.frame(0.25f);
        EXPECT_FALSE(om.obstacles[0]->activeSelf()) << "a tick needs strictly more than the interval";
        fresh.frame(0.25f);
        EXPECT_TRUE(om.obstacles[0]->activeSelf());
        // The tick came at 3.75 or 3.25, and the 0.25 left over is not carried into the next
        // interval.
        EXPECT_FLOAT_EQ(om.spawnTime, 0.0f) << "time beyond the interval is discarded";
        EXPECT_EQ(om.itemCoolCount, 1);
        // The manager of this case goes away with its engine at the end of the loop body, so the
        // shared pointer has to return to the fixture's manager first.
        game::GameManager::instance = gm;
    }
}

TEST_F(SpawnerTest, ALevelUpHoldsTheTimerWithoutResettingIt) {
    auto& om = makeSpawner(1);
    for (int i = 0; i < 12; ++i) engine.frame(0.25f);  // 3.0 s
    gm->nowLevelUp = true;
    // Ten seconds pass here, far more than one interval, and none of it may count.
    for (int i = 0; i < 40; ++i) engine.frame(0.25f);
    EXPECT_FLOAT_EQ(om.spawnTime, 3.0f);
    EXPECT_EQ(activeGroups(om), 0);
    gm->nowLevelUp = false;
    engine.frame(0.25f);
    engine.frame(0.25f);
    EXPECT_EQ(activeGroups(om), 0);  // exactly 3.5: not yet
    // This frame takes the timer from 3.5 to 3.75, the first value above the interval.
    engine.frame(0.25f);
    EXPECT_EQ(activeGroups(om), 1);
}

TEST_F(SpawnerTest, EveryFourthTickRollsForAPickupThatLeadsItsGroupByHalfASecond) {
    auto& om = makeSpawner(1);
    // Fills the pool before the loop, which switches its groups off at the start of each round.
    step();
    int withItem = 0, withoutItem = 0, hearts = 0, dashes = 0;
    std::set<std::pair<uint32_t, uint32_t>> seen;
    for (int tick = 1; tick <= 400; ++tick) {
        // Free the pool so every tick has a group to start.
        for (auto& g : om.obstacles) g->setActive(false);
        // Any value above the interval makes the next step a tick, which saves waiting 3.5 s in
        // each of the 400 rounds.
        om.spawnTime = 10.0f;
        step();
        bool newItem = false;
        for (game::Item* it : game::Item::live()) {
            // Earlier pickups are still drifting, so new ones are told apart by slot and
            // generation. The generation matters because a slot can be used again after its item
            // is destroyed.
            auto key = std::make_pair(it->slotIndex(), it->slotGeneration());
            if (!seen.insert(key).second) continue;
            newItem = true;
            (it->gameObject().tag == "HItem" ? hearts : dashes) += 1;
        }
        if (tick % 4 != 0) {
            EXPECT_FALSE(newItem) << tick;
            EXPECT_EQ(activeGroups(om), 1) << tick;
            EXPECT_EQ(om.itemCoolCount, tick % 4);
            continue;
        }
        EXPECT_EQ(om.itemCoolCount, 0) << "an item tick resets the count whatever the coin shows";
        if (newItem) {
            ++withItem;
            EXPECT_EQ(activeGroups(om), 0) << "the group follows the pickup later";
            eng::Vec3 p = game::Item::live().back()->gameObject().position();
            // The tolerance is far smaller than the 0.05 a pickup drifts in a step, so this also
            // shows that it has not moved yet in the step that created it.
            const bool atASpawnPoint = (p - om.itemSpawnPos[0]).length() < 1e-4f || (p - om.itemSpawnPos[1]).length() < 1e-4f;
            EXPECT_TRUE(atASpawnPoint);
            // Half a second is 30 steps. Looking after 29 and again after 31 keeps the check off
            // the exact boundary, where rounding could decide.
            step(29);
            EXPECT_EQ(activeGroups(om), 0);
            step(2);
            EXPECT_EQ(activeGroups(om), 1) << "deferred SetObstacle after 0.5 s";
        } else {
            ++withoutItem;
            EXPECT_EQ(activeGroups(om), 1) << "coin 1: an ordinary tick";
        }
    }
    // 400 ticks hold 100 item ticks, and an even coin gives about 50 of each outcome. The wide
    // margin is for chance, though the fixture's fixed seed makes the draws repeatable.
    EXPECT_NEAR(withItem, 50, 25);
    EXPECT_NEAR(withoutItem, 50, 25);
    // One heart in three pickups.
    EXPECT_EQ(hearts + dashes, withItem);
    EXPECT_NEAR(static_cast<double>(hearts) / withItem, 1.0 / 3.0, 0.17);
}

TEST_F(SpawnerTest, PoolGrowsByOneWhenAllAreBusyAndReusesTheLowestFreeGroup) {
    auto& om = makeSpawner(1);
    step();
    for (int i = 0; i < 10; ++i) om.SetObstacle();
    EXPECT_EQ(om.obstacles.size(), 10u);
    EXPECT_EQ(activeGroups(om), 10);
    om.SetObstacle();
    ASSERT_EQ(om.obstacles.size(), 11u);
    // The two lists run in parallel: an index has to name the same group in both, so a new group
    // is added to both.
    ASSERT_EQ(om._obstacles.size(), 11u);
    EXPECT_TRUE(om.obstacles[10]->activeSelf());
    EXPECT_EQ(om.obstacles[10]->parent(), spawner);
    EXPECT_EQ(om._obstacles[10].get(), om.obstacles[10]->getComponent<game::Obstacle>());

    // Group 7 is freed before group 3, yet 3 must be taken first: the choice goes by index and not
    // by the order in which groups became free.
    om.obstacles[7]->setActive(false);
    om.obstacles[3]->setActive(false);
    om.SetObstacle();
    EXPECT_TRUE(om.obstacles[3]->activeSelf());
    EXPECT_FALSE(om.obstacles[7]->activeSelf());
    om.SetObstacle();
    EXPECT_TRUE(om.obstacles[7]->activeSelf());
    // All eleven are busy again, so this call has to add a twelfth.
    om.SetObstacle();
    EXPECT_EQ(om.obstacles.size(), 12u);

    // Groups that end their passes go back to the pool; the pool never shrinks.
    om.setEnabled(false);  // no more ticks meanwhile
    step(60 * 12);
    EXPECT_EQ(activeGroups(om), 0);
    EXPECT_EQ(om.obstacles.size(), 12u);
}

TEST_F(SpawnerTest, LevelUpShortensTheIntervalAndUnlocksTwoTypesUpToTheCap) {
    struct Row {
        int types;
        float cool;
    };
    // Row i holds the values after i level-ups. Stage 1 gains two types a time until 6, while the
    // interval drops by 0.5 until 1.5. The two limits are reached at different times, and the
    // repeated last rows show that further calls change nothing.
    const std::vector<Row> fixed{{2, 3.5f}, {4, 3.0f}, {6, 2.5f}, {6, 2.0f}, {6, 1.5f}, {6, 1.5f}, {6, 1.5f}};
    const std::vector<Row> random{{13, 3.0f}, {15, 2.5f}, {17, 2.0f}, {17, 1.5f}, {17, 1.5f}, {17, 1.5f}};
    for (int scene : {1, 7}) {
        SCOPED_TRACE(scene);
        gm->sceneIndex = scene;
        eng::GameObject& o = engine.createObject("Spawner" + std::to_string(scene));
        auto& om = o.addComponent<game::ObstacleManager>();
        const game::ObstacleData* data = &catalogue;
        om.obstaclePrefab = {"Group", [data](eng::GameObject& root) { root.addComponent<game::Obstacle>().obs = data; }};
        // The spawner of the earlier stage is still in this engine; a frame of zero length starts
        // the new one without moving the old one's timer.
        engine.frame(0.0f);
        const auto& rows = scene == 7 ? random : fixed;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(om.obsTypes, rows[i].types) << "after " << i << " level-ups";
            EXPECT_FLOAT_EQ(om.spawnCool, rows[i].cool) << "after " << i << " level-ups";
            om.LevelUp();
        }
    }
}

TEST_F(SpawnerTest, StateDumpListsActiveGroupsAndPickups) {
    auto& om = makeSpawner(1);
    step();
    om.SetObstacle();
    om.SetObstacle();
    // Leaves group 1 as the sole active one, so the dump has to report its index in the pool and
    // not its place among the active groups, which would be 0.
    om.obstacles[0]->setActive(false);
    engine.instantiate(om.hItemPrefab, spawner).setPosition({5.0f, 1.0f, 0.0f});
    step();
    nlohmann::ordered_json root;
    om.dumpState(root);
    const auto& d = root["ObstacleManager"];
    // The pool size counts inactive groups too, unlike the list of active ones below.
    EXPECT_EQ(d["poolSize"], 10);
    EXPECT_EQ(d["obsTypes"], 2);
    ASSERT_EQ(d["activeGroups"].size(), 1u);
    EXPECT_EQ(d["activeGroups"][0]["pool"], 1);
    EXPECT_EQ(d["pickupCount"], 1);
    EXPECT_EQ(d["pickups"][0]["tag"], "HItem");
}

}  // namespace
