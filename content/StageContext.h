// What the stage scene builder hands to each part of the stage as it assembles a scene.
// The base (camera, canvas, run manager, level system, floor, HUD) is built first; the
// player, the obstacles and the stage's appearance then add theirs and may read and
// wire what is already here.
#pragma once

#include "engine/core/Engine.h"

namespace game {
class GameManager;
class LevelSystem;
}  // namespace game

namespace content {

struct StageContext {
    eng::Engine& engine;
    int sceneIndex = 1;              // 1..6 fixed stages, 7 the random stage
    eng::GameObject* camera = nullptr;     // carries eng::Camera
    eng::GameObject* world = nullptr;      // parent of stage-wide world objects (optional use)
    eng::GameObject* floor = nullptr;      // the solid floor, tag "Ground"
    eng::GameObject* canvas = nullptr;     // the stage HUD canvas root (eng::Canvas + UiRect)
    eng::GameObject* controlsLayer = nullptr;  // HUD layer for on-screen play buttons
    eng::GameObject* background = nullptr; // the background surface whose texture changes at levels
    game::GameManager* gameManager = nullptr;
    game::LevelSystem* levelSystem = nullptr;
};

// Each of these adds its share of a stage; they run in this order.
void buildPlayerRig(StageContext& stage);       // figures, SwitchModel, trail, play buttons
void buildObstacleRig(StageContext& stage);     // spawner, catalogue, platform, hole, pickups
void buildStageAppearance(StageContext& stage); // backgrounds, screen fitting, ad service
void buildStageFeedback(StageContext& stage);   // captions, popups, hit flash, gauge hint
void buildStageLife(StageContext& stage);       // floor shadows, landing, pickup and dash particles

}  // namespace content
