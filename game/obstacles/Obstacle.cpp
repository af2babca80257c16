// Obstacle: type draw, model cache, hazard starts, stage programs and movement patterns.
#include "game/obstacles/Obstacle.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/run/GameManager.h"
#include "game/obstacles/ObstacleData.h"
#include "game/extras/SettingsStore.h"
#include "game/sound/SoundManger.h"
#include "game/run/Stages.h"

namespace game {

namespace {
// Type 4 runs HoleObs in all the stage programs below, so one constant serves every stage. The
// other type numbers change meaning from stage to stage.
constexpr int kHoleType = 4;
constexpr float kBulletImpulse = 15.0f;
constexpr float kBulletCool = 1.7f;
constexpr float kDiagonalLift = 5.0f;
// The height equals that of targetPos3, so the stage 6 shooter that starts here travels level
// along the top lane.
const eng::Vec3 kTopLaneStart{11.0f, 6.5f, 0.0f};
}  // namespace

// ---- creation and the type draw ---------------------------------------------------------

void Obstacle::onCreate() {
    // Without a catalogue the count is 0, the cache stays empty and ShowModel rejects every drawn
    // type with a warning.
    arrayCount = obs ? static_cast<int>(obs->obsModels().size()) : 0;
    gm = GameManager::instance;
    obsModel.assign(static_cast<size_t>(arrayCount), eng::Ref<eng::GameObject>{});
    randomCheck = true;
    diagonalCheck = true;
    cameraCheck = true;
    posIndex = 0;
    // ReRole fills this at a spawn tick; reserving here keeps ticks allocation-free.
    possibleIndices.reserve(static_cast<size_t>(arrayCount > 32 ? arrayCount : 32));
}

void Obstacle::ObsModelOn(int level, eng::GameObject* land) {
    GameManager* g = gm.get();
    if (!g) return;
    // The upper bound is exclusive, as ReRole relies on when it indexes its list: level 6 draws 0
    // to 5. The redraw while a hole is active therefore gives 1 or 2.
    obsIndex = eng::Random::range(0, level);
    if (g->holeTrapActive) obsIndex = eng::Random::range(1, 3);
    if (g->sceneIndex != kRandomStage) {
        // On the fixed stages a redraw drops the highest type: level 6 then gives 0 to 4, which
        // keeps type 5, the earthquake of stage 2 and the vision type of stage 3, from being drawn
        // again while its event runs.
        if (g->earthquakeActive) obsIndex = eng::Random::range(0, level - 1);
        if (g->isvsEvent) obsIndex = eng::Random::range(0, level - 1);
    } else {
        // The random stage redraws only when the drawn type would repeat an event already running,
        // and leaves out just that one type. Any other draw stands.
        int a = obsIndex;
        if (a == visionType(kRandomStage) && g->isvsEvent) {
            ReRole(a, level);
        } else if (a == 9 && g->earthquakeActive) {
            ReRole(9, level);
        }
    }
    // The model has to be shown first, because EarthquakeBegin looks it up through currentModel
    // and hangs the camera on it.
    ShowModel();
    StartHazards(land);
}

// Gathers every type from 0 to level - 1 except the excluded one and picks evenly among them:
// level 4 without 2 leaves 0, 1 and 3. If nothing is left, as with level 1 and 0 excluded,
// obsIndex keeps its value.
void Obstacle::ReRole(int _exlude, int level) {
    for (int i = 0; i < level; ++i)
        if (i != _exlude) possibleIndices.push_back(i);
    if (!possibleIndices.empty())
        obsIndex = possibleIndices[static_cast<size_t>(eng::Random::range(0, static_cast<int>(possibleIndices.size())))];
    // Clearing keeps the vector's capacity, so the room reserved in onCreate serves the next
    // redraw too.
    possibleIndices.clear();
}

// Gives null for an index outside the cache and for a slot whose model has not been made or is
// gone, so callers test the result before use.
eng::GameObject* Obstacle::currentModel() const {
    if (obsIndex < 0 || obsIndex >= static_cast<int>(obsModel.size())) return nullptr;
    return obsModel[static_cast<size_t>(obsIndex)].get();
}

void Obstacle::ShowModel() {
    if (obsIndex < 0 || obsIndex >= arrayCount) {
        eng::Log::warn("Obstacle: the catalogue has no model for the drawn type; the group runs empty.");
        return;
    }
    eng::Ref<eng::GameObject>& slot = obsModel[static_cast<size_t>(obsIndex)];
    // Models are made the first time their type is drawn and then reused, so a slot is empty
    // before that first draw. The new model becomes a child of the group and moves with it.
    if (!slot) {
        slot = &engine().instantiate(obs->obsModels()[static_cast<size_t>(obsIndex)], &gameObject(),
                                     gameObject().position(), {});
        return;
    }
    eng::GameObject* model = slot.get();
    model->setActive(true);
    // Brings back the parts the player knocked out in an earlier pass.
    for (size_t i = 0; i < model->childCount(); ++i) model->child(i)->setActive(true);
}

// The type numbers here must agree with the stage programs, since the pattern run for a type ends
// the hazard begun here. Type 5, for example, is an earthquake on stage 2, the vision event on
// stage 3 and the top lane shooter on stage 6.
void Obstacle::StartHazards(eng::GameObject* land) {
    GameManager* g = gm.get();
    if (!g) return;
    const int s = g->sceneIndex;
    if (obsIndex == kHoleType) HoleStart(land);
    if (s == 2 && obsIndex == 5) EarthquakeBegin();
    if (obsIndex == visionType(s)) VisionStart();
    if (s == 3 && obsIndex == 3) GravityStart();
    if (s == 6 && obsIndex == 5) gameObject().setPosition(kTopLaneStart);
    if (s == kRandomStage) {
        if (obsIndex == 9) EarthquakeBegin();
        else if (obsIndex == 8) GravityStart();
    }
}

// Must match the types that run VisonObs in the stage programs. If they differ, the flag raised by
// VisionStart is not lowered by the pattern that runs, and the view stays dark.
int Obstacle::visionType(int sceneIndex) {
    switch (sceneIndex) {
        case 3: return 5;              // the eye
        case 5: return 3;              // the blizzard
        case kRandomStage: return 10;  // the eye, borrowed
        default: return -1;
    }
}

// ---- hazard starts ------------------------------------------------------------------------

void Obstacle::HoleStart(eng::GameObject* land) {
    GameManager* g = gm.get();
    if (!land) {
        eng::Log::warn("Obstacle: a hole type was drawn but the stage has no floor segment.");
        return;
    }
    // Remembered so that HoleObs can put the segment back once the group has carried it far enough
    // left.
    platform = land;
    land->setParent(&gameObject(), true);  // it travels with the group and leaves a gap
    g->holeTrapActive = true;
    if (eng::GameObject* h = g->hole.get()) h->setActive(true);
}

// Only starts the event. EarthquakeStart launches the timed sequence from the physics step, and
// that sequence stops the sound, clears the flag and returns the camera.
void Obstacle::EarthquakeBegin() {
    GameManager* g = gm.get();
    eng::Camera* cam = eng::Camera::main();
    eng::GameObject* model = currentModel();
    if (model) {
        // The shake setting scales the model's shaking, and with it the camera that rides it.
        if (auto* shake = model->getComponent<eng::Animator>())
            shake->positionOffsetScale = static_cast<float>(SettingsStore::current().values().shake) / 100.0f;
    }
    if (cam && model) {
        // Kept so that Earthquake can detach this same camera later. It stays empty when there was
        // no model to ride on.
        mainCam = cam;
        // The camera rides the model's shaking motion until the sequence puts it back.
        cam->gameObject().setParent(model, true);
    }
    if (SoundManger* sm = SoundManger::instance.get()) sm->PlayObjectEffect(ObjectSfx::Quake, true);
    g->earthquakeActive = true;
}

void Obstacle::VisionStart() {
    // The flag is set before the event is raised, so a listener that reads it sees the new state.
    // GravityStart and the pass ends of both events keep the same order.
    gm->isvsEvent = true;
    gm->visionEvent.raise();
}

void Obstacle::GravityStart() {
    gm->isgrEvent = true;
    gm->gravityEvent.raise();
}

// ---- every physics step ---------------------------------------------------------------------

void Obstacle::onPhysicsStep() {
    GameManager* g = gm.get();
    if (!g) return;
    // During a level-up a group is put straight on the finish point at x = -12, so a pattern
    // heading there passes its finish test in the same step and cleans up in its usual way. Hole
    // groups are exempt and travel on as normal.
    if (g->nowLevelUp && obsIndex != kHoleType) {
        if (g->earthquakeActive) return;  // frozen until the level-up is over
        gameObject().setPosition(targetPos);
    }
    ObstacleMove(g->sceneIndex);
}

void Obstacle::ObstacleMove(int index) {
    switch (index) {
        case 1: Stage1Obs(); break;
        case 2: Stage2Obs(); break;
        case 3: Stage3Obs(); break;
        case 4: Stage4Obs(); break;
        case 5: Stage5Obs(); break;
        case 6: Stage6Obs(); break;
        case 7: StageRObs(); break;
        default: break;
    }
}

// A type passed objSpeed keeps the speed already in force, which is 4 after any finished pass
// because each pass end calls EndSpeed. A literal sets its own speed instead.
void Obstacle::Stage1Obs() {
    switch (obsIndex) {
        case 0: BasicObs(objSpeed); break;
        case 1: BasicObs(5.0f); break;
        case 2: BasicObs(10.0f); break;
        case 3: BasicObs(objSpeed); break;
        case 4: HoleObs(); break;
        case 5: RandomObj(); break;
        default: break;
    }
}

// Type 5 does not travel: the group stays in place until the earthquake sequence finishes the
// pass.
void Obstacle::Stage2Obs() {
    switch (obsIndex) {
        case 0: BasicObs(5.0f); break;
        case 1: BasicObs(5.0f); break;
        case 2: diagonalObj(9.0f); break;
        case 3: BasicObs(objSpeed); break;
        case 4: HoleObs(); break;
        case 5: EarthquakeStart(objSpeed); break;
        default: break;
    }
}

// Types 3 and 5 carry the gravity and vision events that StartHazards began, so their patterns
// must run to the end for the flags to be lowered.
void Obstacle::Stage3Obs() {
    switch (obsIndex) {
        case 0: RotateObs(); break;
        case 1: FasterObs(); break;
        case 2: CurveObj(10.0f); break;
        case 3: GravityObj(2.0f); break;
        case 4: HoleObs(); break;
        case 5: VisonObs(1.5f); break;
        default: break;
    }
}

// Apart from the hole, no type on this stage starts an event, so these passes have only their own
// group to tidy up.
void Obstacle::Stage4Obs() {
    switch (obsIndex) {
        case 0: DropObj(); break;
        case 1: BasicObs(5.0f); break;
        case 2: FasterObs(); break;
        case 3: GenerationObs(3.0f); break;
        case 4: HoleObs(); break;
        case 5: RotateObs(); break;
        default: break;
    }
}

// The vision type moves at 2 here and at 1.5 on stage 3, so over the same distance and world speed
// the darkness lasts three quarters as long.
void Obstacle::Stage5Obs() {
    switch (obsIndex) {
        case 0: diagonalObj(9.0f); break;
        case 1: BasicObs(5.0f); break;
        case 2: DropObj(); break;
        case 3: VisonObs(2.0f); break;
        case 4: HoleObs(); break;
        case 5: BasicObs(objSpeed); break;
        default: break;
    }
}

void Obstacle::Stage6Obs() {
    switch (obsIndex) {
        case 0: CurveObj(10.0f); break;
        case 1: BasicObs(5.0f); break;
        case 2: RandomObj(); break;
        case 3: BasicObs(5.0f); break;
        case 4: HoleObs(); break;
        case 5: GenerationObs(2.0f); break;
        default: break;
    }
}

// Types 8, 9 and 10 are the gravity, earthquake and vision types that StartHazards, ObsModelOn and
// visionType name by number. Renumbering one here means changing it there as well. A type above 16
// would not move at all.
void Obstacle::StageRObs() {
    switch (obsIndex) {
        case 0: RandomObj(); break;
        case 1: diagonalObj(9.0f); break;
        case 2: FasterObs(); break;
        case 3: BasicObs(objSpeed); break;
        case 4: HoleObs(); break;
        case 5: BasicObs(objSpeed); break;
        case 6: BasicObs(5.0f); break;
        case 7: RotateObs(); break;
        case 8: GravityObj(2.0f); break;
        case 9: EarthquakeStart(objSpeed); break;
        case 10: VisonObs(1.5f); break;
        case 11: BasicObs(5.0f); break;
        case 12: DropObj(); break;
        case 13: GenerationObs(3.0f); break;
        case 14: BasicObs(objSpeed); break;
        case 15: RandomObj(); break;
        case 16: BasicObs(5.0f); break;
        default: break;
    }
}

// ---- shared steps -------------------------------------------------------------------------

void Obstacle::MoveStep(eng::Vec3 target) {
    // The step is world speed times the group's own speed times the step time: 1.5 x 4 x 0.02 s
    // gives 0.12 units. At world speed 0 the group stands still.
    float d = gm->worldSpeed * objSpeed * engine().deltaTime();
    eng::Vec2 p = eng::moveTowards(gameObject().position().xy(), target.xy(), d);
    gameObject().setPosition({p.x, p.y, 0.0f});
}

// The group is reused for other types, so a pattern that turned it must straighten it or the next
// model would start tilted.
void Obstacle::ResetRotation() { gameObject().setLocalEuler({0.0f, 0.0f, 0.0f}); }

void Obstacle::HideModel() {
    if (eng::GameObject* m = currentModel()) m->setActive(false);
}

// The spawn point is the parent's position, or the origin for a group without a parent.
void Obstacle::BackToSpawn() {
    eng::GameObject* p = gameObject().parent();
    gameObject().setPosition(p ? p->position() : eng::Vec3{});
}

void Obstacle::FreeGroup() { gameObject().setActive(false); }

// Switching the group off comes last, because that also ends any sequence running on it.
void Obstacle::FinishPass() {
    HideModel();
    BackToSpawn();
    FreeGroup();
}

void Obstacle::PassEnd() {
    EndSpeed();
    FinishPass();
}

bool Obstacle::PastFinish(float line) const { return gameObject().position().x <= line; }

// ---- the movement patterns ------------------------------------------------------------------

void Obstacle::BasicObs(float speed) {
    // Written on every step, since the speed left by the template or an earlier pass may differ
    // from what this pattern needs.
    objSpeed = speed;
    MoveStep(targetPos);
    if (PastFinish(targetPos.x)) PassEnd();
}

void Obstacle::HoleObs() {
    MoveStep(targetPos2);
    // The segment goes back at x = -8, while the group travels on to x = -28 before its pass ends.
    // Clearing platform afterwards makes this happen once per pass.
    if (platform && gameObject().position().x <= HolePos.x) {
        eng::GameObject* seg = platform.get();
        // A newer hole group may have taken the segment over; only its carrier puts it back,
        // or the older group would throw it out again after the trap has ended.
        if (seg->parent() == &gameObject()) {
            seg->setPosition(platformtPos);
            seg->setParent(nullptr, true);
        }
        platform.reset();
    }
    if (PastFinish(targetPos2.x)) PassEnd();
}

void Obstacle::RandomObj() {
    eng::GameObject* model = currentModel();
    // The set-up runs once per pass. Without a model it is put off, and the group moves at the
    // speed it already has.
    if (randomCheck && model) {
        objSpeed = 6.0f;
        if (model->child(0)) model->child(0)->setActive(true);
        if (model->child(1)) model->child(1)->setActive(true);
        // Goes two levels deep: ShowModel switches on only the direct children, so parts below
        // them that were turned off in an earlier pass come back here.
        for (size_t i = 0; i < model->childCount(); ++i) {
            eng::GameObject* c = model->child(i);
            c->setActive(true);
            for (size_t j = 0; j < c->childCount(); ++j) c->child(j)->setActive(true);
        }
        // Gives 0 or 1, so one of the first two children is hidden and the other is left as the
        // obstacle.
        int k = eng::Random::range(0, 2);
        if (eng::GameObject* hidden = model->child(static_cast<size_t>(k))) hidden->setActive(false);
        randomCheck = false;
    }
    MoveStep(targetPos);
    if (PastFinish(targetPos.x)) {
        EndSpeed();
        randomCheck = true;
        if (model) {
            if (model->child(0)) model->child(0)->setActive(false);
            if (model->child(1)) model->child(1)->setActive(false);
        }
        FinishPass();
    }
}

void Obstacle::diagonalObj(float speed) {
    // Lifts the group once per pass. From a height of 3 it starts at 8 and then slopes down
    // towards -4. Without the latch it would rise by 5 on every step.
    if (diagonalCheck) {
        diagonalCheck = false;
        eng::Vec3 p = gameObject().position();
        gameObject().setPosition({p.x, p.y + kDiagonalLift, 0.0f});
    }
    objSpeed = speed;
    MoveStep(diatargetPos);
    if (PastFinish(targetPos.x)) {
        EndSpeed();
        HideModel();
        BackToSpawn();
        // Armed again for the next pass; BackToSpawn has already undone the lift.
        diagonalCheck = true;
        FreeGroup();
    }
}

void Obstacle::RotateObs() {
    if (gameObject().position().x <= -3.0f) objSpeed = 8.0f;
    MoveStep(targetPos);
    // The turn is applied per physics step and grows with the world speed: 1.5 turns the group by
    // 3 each step.
    gameObject().rotateZ(gm->worldSpeed * 2.0f);
    if (PastFinish(targetPos.x)) {
        EndSpeed();
        ResetRotation();
        FinishPass();
    }
}

void Obstacle::FasterObs() {
    MoveStep(targetPos);
    // Tested after the move, so the jump from 4 to 15 takes effect on the step after the group
    // reaches x = 6.
    if (gameObject().position().x <= 6.0f) objSpeed = 15.0f;
    if (PastFinish(targetPos.x)) PassEnd();
}

void Obstacle::CurveObj(float speed) {
    objSpeed = speed;
    if (curvPos.empty()) {
        // Without waypoints the run goes straight, so the group still frees itself.
        MoveStep(targetPos);
    } else {
        // Past the end of the list the last waypoint stays the target: with three waypoints,
        // posIndex 3 still uses entry 2. That last point must lie at x = -12 or further left, or
        // the pass would not finish.
        size_t i = static_cast<size_t>(posIndex) < curvPos.size() ? static_cast<size_t>(posIndex) : curvPos.size() - 1;
        MoveStep(curvPos[i]);
        // A waypoint counts as reached by x alone, so the points must be listed from right to
        // left.
        if (gameObject().position().x <= curvPos[i].x) posIndex += 1;
    }
    if (PastFinish(targetPos.x)) {
        EndSpeed();
        posIndex = 0;
        FinishPass();
    }
}

void Obstacle::GravityObj(float speed) {
    objSpeed = speed;
    MoveStep(targetPos);
    gameObject().rotateZ(1.0f);
    if (PastFinish(targetPos.x)) {
        EndSpeed();
        // Lowers what GravityStart raised, before the group goes off, so the gravity event does
        // not outlast its obstacle.
        gm->isgrEvent = false;
        gm->gravityEvent.raise();
        ResetRotation();
        FinishPass();
    }
}

void Obstacle::VisonObs(float speed) {
    // The darkness lasts as long as the pass, so a lower speed here means a longer dark stretch.
    objSpeed = speed;
    MoveStep(targetPos);
    if (PastFinish(targetPos.x)) {
        EndSpeed();
        gm->isvsEvent = false;
        gm->visionEvent.raise();
        FinishPass();
    }
}

void Obstacle::DropObj() {
    eng::GameObject* model = currentModel();
    MoveStep(targetPos);
    // dropCheck lets the animator be switched on once per pass, when the group comes to x = -2.
    if (gameObject().position().x <= -2.0f && dropCheck) {
        dropCheck = false;
        if (eng::Animator* anim = model ? model->getComponent<eng::Animator>() : nullptr) anim->setEnabled(true);
    }
    if (PastFinish(targetPos.x)) {
        EndSpeed();
        if (eng::Animator* anim = model ? model->getComponent<eng::Animator>() : nullptr) {
            anim->rebind();
            // Left disabled so that the next pass again holds the drop until x = -2.
            anim->setEnabled(false);
        }
        HideModel();
        BackToSpawn();
        dropCheck = true;
        FreeGroup();
    }
}

void Obstacle::GenerationObs(float speed) {
    objSpeed = speed;
    MoveStep(gm->sceneIndex == 6 ? targetPos3 : targetPos);
    // Time adds up across steps and starts again from 0 after each shot, so bullets come on the
    // first step at or past 1.7 s.
    coolTime += engine().deltaTime();
    eng::GameObject* model = currentModel();
    if (coolTime >= kBulletCool) {
        coolTime = 0.0f;
        if (model) FireBullet(*model);
    }
    if (PastFinish(targetPos.x)) {
        // FireBullet parents its bullets to the model. Any left there would be hidden with the
        // cached model and switched on again by ShowModel in the next pass.
        if (model)
            for (eng::GameObject* c : model->children()) engine().destroy(c);
        EndSpeed();
        FinishPass();
    }
}

void Obstacle::FireBullet(eng::GameObject& model) {
    if (!bulletPrefab) return;
    eng::GameObject& b = engine().instantiate(bulletPrefab, nullptr, gameObject().position(), {});
    b.setParent(&model, true);
    eng::Vec3 dir = bulletpos - b.position();
    float len = dir.length();
    // Scaling the direction to length 1 makes the push the same at any distance: from (3, 0) to
    // (-3, 0) the direction is (-1, 0) and the impulse (-15, 0). A bullet already on the target
    // point gets no push, which avoids dividing by zero.
    dir = len > 0.00001f ? dir / len : eng::Vec3{};
    if (eng::Rigidbody2D* rb = b.getComponent<eng::Rigidbody2D>()) rb->addImpulse({dir.x * kBulletImpulse, dir.y * kBulletImpulse});
}

void Obstacle::EarthquakeStart(float /*speed*/) {
    // This is called on every physics step, so the latch makes sure one sequence runs per pass.
    if (!cameraCheck) return;
    cameraCheck = false;
    startRoutine(Earthquake());
}

eng::Routine Obstacle::Earthquake() {
    co_await wait;
    if (SoundManger* sm = SoundManger::instance.get()) sm->StopEffect();
    EndSpeed();
    // Must be set before FinishPass ends the sequence, or the next earthquake pass would never
    // start its own and would stay in place.
    cameraCheck = true;
    gm->earthquakeActive = false;
    if (eng::Camera* cam = mainCam.get()) {
        eng::GameObject& co = cam->gameObject();
        // The camera leaves the model before FinishPass, otherwise hiding the model would switch
        // the camera off with it. Position and rotation are then set outright, because the shaking
        // may have left both off their rest values.
        co.setParent(nullptr, true);
        co.setPosition(cameraRest);
        co.setLocalEuler({0.0f, 0.0f, 0.0f});
    }
    mainCam.reset();
    FinishPass();  // freeing the group ends this sequence too; nothing may follow
}

}  // namespace game
