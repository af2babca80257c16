// ObstacleManager: the spawner. Keeps the pool of obstacle groups, ticks the spawn timer,
// hands each activated group the unlocked type count and the floor segment, and now and
// then drops a pickup ahead of a group.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace game {

class GameManager;
class Obstacle;
class ObstacleData;

class ObstacleManager : public eng::Component {
public:
    const char* className() const override { return "ObstacleManager"; }

    // ---- editor values (the stage rig sets them) ----------------------------------------
    eng::ObjectTemplate obstaclePrefab;
    eng::ObjectTemplate sdItemPrefab;
    eng::ObjectTemplate hItemPrefab;
    eng::Ref<eng::GameObject> platform;
    std::vector<eng::Ref<eng::GameObject>> obstacles;
    std::vector<eng::Ref<Obstacle>> _obstacles;
    const ObstacleData* obsData = nullptr;  // kept for the editor; the groups read their own
    float spawnTime = 0.0f;
    float spawnCool = 0.0f;
    int itemCoolCount = 0;
    std::vector<eng::Vec3> itemSpawnPos{eng::Vec3{}, eng::Vec3{}};
    int obsTypes = 0;

    void onStart() override;
    void onFrame() override;

    // Activates the lowest free group (or grows the pool by one) and starts its pass.
    void SetObstacle();
    // Wired to the level system's levelup event: one call per level-up.
    void LevelUp();

    void dumpState(nlohmann::ordered_json& root) const override;

private:
    void SpawnObj();
    void SpawnItem();
    // Leaves on the memory pool what the models and pickups of a long run take.
    void ReserveSpawns();
    int TypeCap() const;
    eng::GameObject& addGroup();

    eng::Ref<GameManager> gm;
};

}  // namespace game
