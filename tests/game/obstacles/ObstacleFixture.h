// Small fixture for the obstacle tests: an engine, a run manager that is never switched on
// (so its own start does not run), a spawn point, and builders for test groups and models.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/run/GameManager.h"
#include "game/obstacles/Obstacle.h"
#include "game/obstacles/ObstacleData.h"
#include "game/obstacles/ObstacleModel.h"
#include "game/sound/SoundManger.h"

namespace obstacle_tests {

inline constexpr float kStep = 1.0f / 60.0f;
inline const eng::Vec3 kSpawn{14.0f, 3.0f, 0.0f};

// A model with two alternatives ("A" with a part and its burst, "B" with a part) and a
// disabled drop controller, so every pattern finds what it needs.
inline void buildTestModel(eng::GameObject& root) {
    eng::Engine& e = root.engine();
    for (const char* side : {"A", "B"}) {
        eng::GameObject& alt = e.createObject(side, &root);
        eng::GameObject& part = e.createObject("Part", &alt);
        part.tag = "Obstacle";
        part.setLocalPosition({0.0f, -4.0f, 0.0f});
        part.addComponent<eng::BoxCollider2D>().isTrigger = true;
        eng::GameObject& fxObj = e.createObject("PartFX", &alt);
        auto& fx = fxObj.addComponent<eng::ParticleEffect>();
        fx.burstCount = 4;
        part.addComponent<game::ObstacleModel>()._particle = &fx;
    }
    auto& anim = root.addComponent<eng::Animator>();
    eng::AnimClip drop;
    drop.name = "Drop";
    drop.length = 0.3f;
    drop.curves.push_back({"A", eng::AnimProperty::PositionOffset, {{0.0f, 0.0f, 5.0f}, {0.3f, 0.0f, 0.0f}}});
    anim.clips.push_back(eng::shareClip(drop));
    anim.initialState = "Drop";
    anim.setEnabled(false);
}

inline game::ObstacleData makeTestCatalogue(int count) {
    std::vector<eng::ObjectTemplate> v;
    for (int i = 0; i < count; ++i) v.push_back({"Model" + std::to_string(i), buildTestModel});
    return game::ObstacleData(std::move(v));
}

inline const eng::ObjectTemplate& testBullet() {
    static const eng::ObjectTemplate tpl{"Bullet", [](eng::GameObject& root) {
        root.tag = "Obstacle";
        auto& rb = root.addComponent<eng::Rigidbody2D>();
        rb.setGravityScale(0.0f);
        auto& c = root.addComponent<eng::CircleCollider2D>();
        c.radius = 0.25f;
        c.isTrigger = true;
    }};
    return tpl;
}

class ObstacleTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Random::seed(1234);
        eng::GameObject& o = engine.createObject("GameManager");
        o.setActive(false);  // fields only: its hooks never run
        gm = &o.addComponent<game::GameManager>();
        game::GameManager::instance = gm;
        gm->sceneIndex = 1;
        gm->worldSpeed = 1.0f;
        spawner = &engine.createObject("Spawner");
        spawner->setPosition(kSpawn);
    }
    void TearDown() override { game::GameManager::instance.reset(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.frame(kStep);
    }

    game::Obstacle& makeGroup(std::vector<eng::Vec3> curve = {}) {
        const game::ObstacleData* data = &catalogue;
        eng::ObjectTemplate tpl{"Group", [data, curve](eng::GameObject& root) {
                                    auto& ob = root.addComponent<game::Obstacle>();
                                    ob.obs = data;
                                    ob.curvPos = curve;
                                    ob.bulletPrefab = testBullet();
                                }};
        return *engine.instantiate(tpl, spawner).getComponent<game::Obstacle>();
    }

    // Stages a pass of a given type, as ObsModelOn does after its draw.
    void startPass(game::Obstacle& ob, int type, eng::GameObject* land = nullptr) {
        ob.gameObject().setActive(true);
        ob.obsIndex = type;
        ob.ShowModel();
        ob.StartHazards(land);
    }

    eng::Engine engine;
    game::GameManager* gm = nullptr;
    eng::GameObject* spawner = nullptr;
    game::ObstacleData catalogue = makeTestCatalogue(17);
};

}  // namespace obstacle_tests
