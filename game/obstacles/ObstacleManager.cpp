// ObstacleManager: spawn timer, pooled obstacle groups, pickups and the level-up steps.
#include "game/obstacles/ObstacleManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/run/GameManager.h"
#include "game/obstacles/Item.h"
#include "game/obstacles/Obstacle.h"
#include "game/obstacles/ObstacleData.h"
#include "game/obstacles/ObstacleModel.h"
#include "engine/physics/Physics.h"
#include "game/run/Stages.h"

namespace game {

namespace {
constexpr int kStartPool = 10;
// Room for a pool that grew a little; growing further is allowed, just not expected.
constexpr size_t kPoolReserve = 24;
// The most model types a stage shows (the random stage draws from its whole catalogue).
constexpr int kStageTypeCap = 6;
constexpr int kRandomStageTypeCap = 17;
// Memory taken at the start for what spawns in mid-run: each model type built by this many
// groups (a group builds a type the first time it shows it and keeps it; the first free group
// is always the one chosen, so few groups ever show anything), this many pickups and this
// many shots in flight at once.
constexpr int kModelCopiesReserved = 4;
constexpr int kPickupCopiesReserved = 3;
constexpr int kShotCopiesReserved = 8;

// The parts of a model that the figure can meet (anything with a collider but the
// projectiles), in tree order, active or not.
void dumpParts(const eng::GameObject& obj, nlohmann::ordered_json& out) {
    for (const eng::GameObject* c : obj.children()) {
        if (c->getComponent<eng::Rigidbody2D>()) continue;  // a projectile, listed on its own
        if (c->getComponent<eng::Collider2D>()) {
            const ObstacleModel* m = c->getComponent<ObstacleModel>();
            eng::Vec3 p = c->position();
            out.push_back({{"name", c->name},
                           {"tag", c->tag},
                           {"active", c->activeInHierarchy()},
                           {"type", m ? m->type : -1},
                           {"x", p.x},
                           {"y", p.y}});
        }
        dumpParts(*c, out);
    }
}

// Which of a two-way model's first two children the pass hides: -1 when none is.
int hiddenAlternative(const Obstacle& ob, const eng::GameObject* model) {
    if (ob.randomCheck || !model || model->childCount() < 2) return -1;
    if (!model->child(0)->activeSelf()) return 0;
    if (!model->child(1)->activeSelf()) return 1;
    return -1;
}
}  // namespace

void ObstacleManager::onStart() {
    gm = GameManager::instance;
    GameManager* g = gm.get();
    if (!g) eng::Log::warn("ObstacleManager: no GameManager in the stage; spawning as a fixed stage.");
    if (g && g->sceneIndex == kRandomStage) {
        obsTypes = 13;
        spawnCool = 3.0f;
    } else {
        obsTypes = 2;
        spawnCool = 3.5f;
    }
    obstacles.reserve(kPoolReserve);
    _obstacles.reserve(kPoolReserve);
    for (int i = 0; i < kStartPool; ++i) addGroup().setActive(false);
    ReserveSpawns();
}

void ObstacleManager::ReserveSpawns() {
    const Obstacle* first = _obstacles.empty() ? nullptr : _obstacles.front().get();
    const ObstacleData* data = first && first->obs ? first->obs : obsData;
    std::vector<eng::Engine::TemplateCopies> builds;
    if (data) {
        const auto& models = data->obsModels();
        const size_t shown = std::min(models.size(), static_cast<size_t>(TypeCap()));
        for (size_t i = 0; i < shown; ++i) builds.push_back({&models[i], kModelCopiesReserved});
    }
    if (first) builds.push_back({&first->bulletPrefab, kShotCopiesReserved});
    builds.push_back({&hItemPrefab, kPickupCopiesReserved});
    builds.push_back({&sdItemPrefab, kPickupCopiesReserved});
    engine().reserveFor(builds);
}

int ObstacleManager::TypeCap() const {
    const GameManager* g = gm ? gm.get() : GameManager::instance.get();
    return (g && g->sceneIndex == kRandomStage) ? kRandomStageTypeCap : kStageTypeCap;
}

eng::GameObject& ObstacleManager::addGroup() {
    // The group's on-creation step runs inside instantiate, while it is still active.
    eng::GameObject& group = engine().instantiate(obstaclePrefab, &gameObject());
    obstacles.push_back(&group);
    _obstacles.push_back(group.getComponent<Obstacle>());
    if (!_obstacles.back()) eng::Log::warn("ObstacleManager: the group template has no Obstacle component.");
    return group;
}

void ObstacleManager::onFrame() {
    GameManager* g = gm.get();
    if (g && g->nowLevelUp) return;  // the timer stands still during a level-up
    spawnTime += engine().deltaTime();
    SpawnObj();
}

void ObstacleManager::SpawnObj() {
    if (!(spawnTime > spawnCool)) return;
    spawnTime = 0.0f;
    itemCoolCount += 1;
    if (itemCoolCount >= 4) {
        itemCoolCount = 0;
        if (eng::Random::range(0, 2) == 0) {
            SpawnItem();
            invokeAfter(0.5f, [this] { SetObstacle(); });
            return;
        }
    }
    SetObstacle();
}

void ObstacleManager::SetObstacle() {
    int chosen = -1;
    for (size_t i = 0; i < obstacles.size(); ++i) {
        eng::GameObject* o = obstacles[i].get();
        if (o && !o->activeSelf()) {
            o->setActive(true);
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (chosen < 0) {
        addGroup().setActive(true);
        chosen = static_cast<int>(obstacles.size()) - 1;
    }
    if (Obstacle* ob = _obstacles[static_cast<size_t>(chosen)].get()) ob->ObsModelOn(obsTypes, platform.get());
}

void ObstacleManager::SpawnItem() {
    const eng::ObjectTemplate& tpl = eng::Random::range(0, 3) == 0 ? hItemPrefab : sdItemPrefab;
    if (!tpl || itemSpawnPos.empty()) {
        eng::Log::warn("ObstacleManager: no pickup template or spawn position; the pickup is skipped.");
        return;
    }
    eng::GameObject& item = engine().instantiate(tpl, &gameObject());
    int at = eng::Random::range(0, static_cast<int>(itemSpawnPos.size()));
    item.setPosition(itemSpawnPos[static_cast<size_t>(at)]);
}

void ObstacleManager::LevelUp() {
    if (spawnCool > 1.5f) spawnCool -= 0.5f;
    if (obsTypes < TypeCap()) obsTypes += 2;
}

void ObstacleManager::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["ObstacleManager"];
    o["spawnTime"] = spawnTime;
    o["spawnCool"] = spawnCool;
    o["obsTypes"] = obsTypes;
    o["itemCoolCount"] = itemCoolCount;
    o["poolSize"] = obstacles.size();
    auto groups = nlohmann::ordered_json::array();
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const eng::GameObject* go = obstacles[i].get();
        const Obstacle* ob = _obstacles[i].get();
        if (!go || !ob || !go->activeSelf()) continue;
        eng::Vec3 p = go->position();
        nlohmann::ordered_json g = {{"pool", i}, {"obsIndex", ob->obsIndex}, {"x", p.x}, {"y", p.y}, {"objSpeed", ob->objSpeed}};
        g["rotationZ"] = go->worldRotationZ();
        g["posIndex"] = ob->posIndex;
        g["coolTime"] = ob->coolTime;
        const eng::GameObject* model = ob->currentModel();
        g["hiddenAlternative"] = hiddenAlternative(*ob, model);
        auto parts = nlohmann::ordered_json::array();
        auto shots = nlohmann::ordered_json::array();
        if (model) {
            dumpParts(*model, parts);
            for (const eng::GameObject* c : model->children())
                if (c->getComponent<eng::Rigidbody2D>()) {
                    eng::Vec3 q = c->position();
                    shots.push_back({{"x", q.x}, {"y", q.y}});
                }
        }
        g["parts"] = std::move(parts);
        g["projectiles"] = std::move(shots);
        groups.push_back(std::move(g));
    }
    o["activeGroups"] = std::move(groups);
    auto items = nlohmann::ordered_json::array();
    for (const Item* it : Item::live()) {
        eng::Vec3 p = it->gameObject().position();
        items.push_back({{"tag", it->gameObject().tag}, {"x", p.x}, {"y", p.y}});
    }
    o["pickupCount"] = items.size();
    o["pickups"] = std::move(items);
}

}  // namespace game
