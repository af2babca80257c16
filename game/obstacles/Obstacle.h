// Spelt as the game's design spells it, letter for letter: `VisonObs`, `_exlude`. Do not correct it (docs/conventions.md).
// Obstacle: the pooled obstacle group. Draws its type when the spawner activates it, shows
// the matching cached model, starts the type's hazard and runs the stage program's movement
// pattern every physics step until its pass ends and it frees itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

namespace game {

class GameManager;
class ObstacleData;
class ObstacleManager;

class Obstacle : public eng::Component {
public:
    const char* className() const override { return "Obstacle"; }

    // ---- editor values (the group template stores them) ----------------------------------
    int obsIndex = 0;
    float objSpeed = 4.0f;
    float _worldSpeed = 0.0f;
    float coolTime = 0.0f;
    eng::Vec3 targetPos{-12.0f, 3.0f, 0.0f};
    eng::Vec3 targetPos3{-12.0f, 6.5f, 0.0f};
    eng::Vec3 diatargetPos{-12.0f, -4.0f, 0.0f};
    eng::Vec3 targetPos2{-28.0f, 3.0f, 0.0f};
    eng::Vec3 HolePos{-8.0f, 0.0f, 0.0f};
    eng::Vec3 platformtPos{23.0f, -1.75f, 0.0f};
    const ObstacleData* obs = nullptr;
    std::vector<eng::Ref<eng::GameObject>> obsModel;  // the model cache, by type index
    int arrayCount = 0;
    int posIndex = 0;
    std::vector<eng::Vec3> curvPos;
    eng::Ref<ObstacleManager> obsM;
    eng::Ref<eng::GameObject> platform;
    eng::Ref<eng::Camera> mainCam;
    // Where the stage's camera rests: the earthquake's end puts it back there.
    eng::Vec3 cameraRest{0.0f, 3.0f, -8.5f};
    eng::ObjectTemplate bulletPrefab;

    // ---- pass state -----------------------------------------------------------------------
    bool randomCheck = true;
    bool diagonalCheck = true;
    bool cameraCheck = true;
    bool dropCheck = true;
    eng::Vec3 bulletpos{-3.0f, 0.0f, 0.0f};
    eng::WaitSeconds wait{5.0f};
    std::vector<int> possibleIndices;

    // The type index whose pass darkens the view (the vision event) on stage `sceneIndex`,
    // or -1 on a stage that never darkens: the stage's build paints the dark cover only
    // where a pass can raise it.
    static int visionType(int sceneIndex);

    void onCreate() override;
    void onPhysicsStep() override;

    // Called by the spawner right after it activated the group.
    void ObsModelOn(int level, eng::GameObject* land);
    // The two halves of ObsModelOn after the draw; public so a fixture can stage a type.
    void ShowModel();
    void StartHazards(eng::GameObject* land);
    void ReRole(int _exlude, int level);
    // Runs the stage program of the given scene index (1..6 fixed, 7 random).
    void ObstacleMove(int index);

    // The model shown in the current pass (empty before the first draw).
    eng::GameObject* currentModel() const;

private:
    void Stage1Obs();
    void Stage2Obs();
    void Stage3Obs();
    void Stage4Obs();
    void Stage5Obs();
    void Stage6Obs();
    void StageRObs();

    void BasicObs(float speed);
    void HoleObs();
    void RandomObj();
    void diagonalObj(float speed);
    void RotateObs();
    void FasterObs();
    void CurveObj(float speed);
    void GravityObj(float speed);
    void VisonObs(float speed);
    void DropObj();
    void GenerationObs(float speed);
    void EarthquakeStart(float speed);
    eng::Routine Earthquake();

    void HoleStart(eng::GameObject* land);
    void EarthquakeBegin();
    void VisionStart();
    void GravityStart();

    void MoveStep(eng::Vec3 target);
    void FireBullet(eng::GameObject& model);
    void ResetRotation();
    // Pass end, common steps: 1 speed, 2 model off, 3 back to the spawn point, 4 group off.
    // Each pattern's pass end sets its own steps around these, in its own order.
    void EndSpeed() { objSpeed = 4.0f; }
    void HideModel();
    void BackToSpawn();
    void FreeGroup();
    void FinishPass();  // common steps 2 to 4
    void PassEnd();     // all four common steps
    // The finish test: at or left of the given line.
    bool PastFinish(float line) const;

    eng::Ref<GameManager> gm;
};

}  // namespace game
