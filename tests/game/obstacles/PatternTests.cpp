// Movement patterns: path, speed, finish line and pass end, and the level-up behaviour.
#include <cmath>

#include "ObstacleFixture.h"

using namespace obstacle_tests;

namespace {

// Stages passes through startPass with a chosen scene and type, steps the engine and measures the
// group's position, turn and flags. The scene index and the type together pick the movement
// pattern, and the world speed scales its pace, so both are set on the game manager before the
// pass starts. A pass is over when the group deactivates itself; by then it is back on the spawn
// point with its state reset, so values from the run must be taken while it is still active.
const std::vector<eng::Vec3> kCurve{{8.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {-13.0f, 0.0f, 0.0f}};

struct PatternCase {
    const char* name;
    int scene;
    int type;
    // Differs from the spawn point where the pattern moves the group before its first step, as in
    // the diagonal case: y 3 plus a lift of 5 gives 8.
    eng::Vec3 start;      // group position when the first step begins
    float firstSpeed;     // objSpeed of the first step
    eng::Vec3 firstTarget;
    // The pass may end only on reaching this x, so the last position seen before the end must
    // still be right of it.
    float finishX;
};

class PatternTest : public ObstacleTest {
protected:
    // Runs the pass to its end; returns the number of steps and the last position seen.
    int runPass(game::Obstacle& ob, eng::Vec3& last, int maxSteps = 60 * 60) {
        int steps = 0;
        while (ob.gameObject().activeSelf() && steps < maxSteps) {
            // Read before the step, because the step that ends the pass puts the group back on the
            // spawn point.
            last = ob.gameObject().position();
            step();
            ++steps;
        }
        return steps;
    }
};

TEST_F(PatternTest, EachPatternRunsItsPathAndEndsItsPassOnTheFinishLine) {
    const std::vector<PatternCase> cases{
        {"Basic at the group's speed", 1, 0, kSpawn, 4.0f, {-12, 3, 0}, -12.0f},
        {"Basic 5", 1, 1, kSpawn, 5.0f, {-12, 3, 0}, -12.0f},
        {"Basic 10", 1, 2, kSpawn, 10.0f, {-12, 3, 0}, -12.0f},
        {"Hole", 1, 4, kSpawn, 4.0f, {-28, 3, 0}, -28.0f},
        {"Random", 1, 5, kSpawn, 6.0f, {-12, 3, 0}, -12.0f},
        {"diagonal 9 lifted by 5", 2, 2, {14, 8, 0}, 9.0f, {-12, -4, 0}, -12.0f},
        {"Rotate", 3, 0, kSpawn, 4.0f, {-12, 3, 0}, -12.0f},
        {"Faster", 3, 1, kSpawn, 4.0f, {-12, 3, 0}, -12.0f},
        {"Curve 10", 3, 2, kSpawn, 10.0f, {8, 5, 0}, -12.0f},
        {"Gravity 2", 3, 3, kSpawn, 2.0f, {-12, 3, 0}, -12.0f},
        {"Vision 1.5", 3, 5, kSpawn, 1.5f, {-12, 3, 0}, -12.0f},
        {"Drop", 4, 0, kSpawn, 4.0f, {-12, 3, 0}, -12.0f},
        {"Generation 3", 4, 3, kSpawn, 3.0f, {-12, 3, 0}, -12.0f},
        {"Generation 2 on the top lane", 6, 5, {11, 6.5f, 0}, 2.0f, {-12, 6.5f, 0}, -12.0f},
        {"random stage Rotate", 7, 7, kSpawn, 4.0f, {-12, 3, 0}, -12.0f},
        {"random stage Basic 5", 7, 16, kSpawn, 5.0f, {-12, 3, 0}, -12.0f},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The second world speed shows that the pace scales with it: speed 10 covers 10 * 2.5 /
        // 60, about 0.417 units, in one step.
        for (float ws : {1.0f, 2.5f}) {
            SCOPED_TRACE(ws);
            gm->sceneIndex = c.scene;
            gm->worldSpeed = ws;
            // Cleared for each run, since the game manager is shared and an earlier case could
            // leave an event raised.
            gm->isgrEvent = gm->isvsEvent = false;
            game::Obstacle& ob = makeGroup(kCurve);
            eng::GameObject* land = &engine.createObject("Land");
            land->setPosition({4.0f, -1.75f, 0.0f});
            startPass(ob, c.type, land);
            eng::Vec3 before = c.start;
            step();
            eng::Vec3 after = ob.gameObject().position();
            eng::Vec3 expected = eng::moveTowards(before, c.firstTarget, c.firstSpeed * ws * kStep);
            EXPECT_NEAR(after.x, expected.x, 1e-4f);
            EXPECT_NEAR(after.y, expected.y, 1e-4f);
            EXPECT_EQ(after.z, 0.0f);

            eng::Vec3 last{};
            int steps = runPass(ob, last);
            ASSERT_FALSE(ob.gameObject().activeSelf()) << "the pass never ended";
            EXPECT_GT(last.x, c.finishX) << "the pass ended before the finish line";
            EXPECT_LT(steps, 60 * 60);
            // Pass end: speed back to 4, model hidden, group on the spawn point, no turn left.
            EXPECT_FLOAT_EQ(ob.objSpeed, 4.0f);
            EXPECT_TRUE(ob.gameObject().position() == kSpawn);
            EXPECT_FALSE(ob.currentModel()->activeSelf());
            EXPECT_EQ(ob.gameObject().localEuler().z, 0.0f);
            // These flags are true again at the pass end, although one such as dropCheck goes
            // false during a pass.
            EXPECT_TRUE(ob.randomCheck && ob.diagonalCheck && ob.dropCheck && ob.cameraCheck);
            EXPECT_EQ(ob.posIndex, 0);
            land->setParent(nullptr, true);
        }
    }
}

// Speed of the step that begins at x0 (from the distance covered).
float stepSpeed(float x0, float x1, float ws) { return (x0 - x1) / (ws * kStep); }

TEST_F(PatternTest, FasterSwitchesTo15OnTheStepAfterTheOneThatCrossesX6) {
    gm->sceneIndex = 3;
    game::Obstacle& ob = makeGroup();
    startPass(ob, 1);
    float x = ob.gameObject().position().x;
    // At speed 4 a step covers about 0.067 units, so it takes some 120 steps from x = 14 to x = 6.
    // The crossing step begins right of 6 and so keeps the old speed.
    for (;;) {
        step();
        float nx = ob.gameObject().position().x;
        if (nx <= 6.0f) {
            EXPECT_NEAR(stepSpeed(x, nx, 1.0f), 4.0f, 1e-3f) << "the crossing step still runs at 4";
            // Kept as the start of the next step, from which the speed of 15 is measured.
            x = nx;
            break;
        }
        EXPECT_NEAR(stepSpeed(x, nx, 1.0f), 4.0f, 1e-3f);
        x = nx;
    }
    step();
    EXPECT_NEAR(stepSpeed(x, ob.gameObject().position().x, 1.0f), 15.0f, 1e-3f);
}

TEST_F(PatternTest, RotateTurnsByTwiceTheWorldSpeedAndRunsAt8FromTheFirstStepBeginningAtMinus3) {
    gm->sceneIndex = 3;
    gm->worldSpeed = 1.5f;
    game::Obstacle& ob = makeGroup();
    startPass(ob, 0);
    step(10);
    // Twice the world speed of 1.5 is 3 degrees a step, so ten steps give 30.
    EXPECT_NEAR(ob.gameObject().localEuler().z, 10 * 3.0f, 1e-3f);
    float x = ob.gameObject().position().x;
    // x is where the coming step begins, so the steps measured inside the loop all start right of
    // -3 and the one after it does not.
    while (x > -3.0f) {
        step();
        float nx = ob.gameObject().position().x;
        EXPECT_NEAR(stepSpeed(x, nx, 1.5f), 4.0f, 1e-3f) << "a step that begins right of -3 runs at 4";
        x = nx;
    }
    step();
    EXPECT_NEAR(stepSpeed(x, ob.gameObject().position().x, 1.5f), 8.0f, 1e-3f);
}

TEST_F(PatternTest, GravityRunTurnsOneDegreePerStepAtTwoUnitsPerSecond) {
    gm->sceneIndex = 3;
    game::Obstacle& ob = makeGroup();
    startPass(ob, 3);
    // Sixty steps are one second: x goes from 14 to 12 and the turn reaches 60 degrees.
    step(60);
    EXPECT_NEAR(ob.gameObject().position().x, 12.0f, 1e-3f);
    EXPECT_NEAR(ob.gameObject().localEuler().z, 60.0f, 1e-3f);
}

TEST_F(PatternTest, DiagonalLiftsOnceAndCurveVisitsItsWaypointsInOrder) {
    gm->sceneIndex = 2;
    game::Obstacle& diag = makeGroup();
    startPass(diag, 2);
    step();
    // The lift takes y from 3 to 8 and the first step at speed 9 brings it down by about 0.06, to
    // 7.94. After 30 more steps it is near 6, which a lift repeated every step would prevent.
    EXPECT_GT(diag.gameObject().position().y, 7.9f);
    step(30);
    EXPECT_LT(diag.gameObject().position().y, 7.9f) << "lifted only once";

    gm->sceneIndex = 3;
    game::Obstacle& curve = makeGroup(kCurve);
    startPass(curve, 2);
    int maxIndex = 0;
    float minY = 99.0f;
    while (curve.gameObject().activeSelf()) {
        step();
        // Tracked during the run because posIndex is back at 0 once the pass ends.
        maxIndex = std::max(maxIndex, curve.posIndex);
        if (curve.gameObject().activeSelf()) minY = std::min(minY, curve.gameObject().position().y);
    }
    // The last waypoint has x = -13, left of the finish at -12, so the group crosses the finish
    // before reaching it and the index stays at 2.
    EXPECT_EQ(maxIndex, 2) << "ended on the way to the last waypoint";
    EXPECT_NEAR(minY, -1.0f, 0.01f) << "passed through the low waypoint";
}

TEST_F(PatternTest, DropEnablesTheModelControllerPastMinus2AndRebindsItAtThePassEnd) {
    gm->sceneIndex = 4;
    game::Obstacle& ob = makeGroup();
    startPass(ob, 0);
    eng::GameObject* model = ob.currentModel();
    // The controller starts disabled, yet its first key already applies: part A stands 5 units
    // above its resting place.
    auto* anim = model->getComponent<eng::Animator>();
    eng::GameObject* falling = model->child(0);
    const float raised = falling->localPosition().y;
    EXPECT_FLOAT_EQ(raised, 5.0f) << "the drop's first key holds the part up";
    while (ob.gameObject().position().x > -2.0f) {
        EXPECT_FALSE(anim->enabled());
        step();
    }
    EXPECT_TRUE(anim->enabled());
    EXPECT_FALSE(ob.dropCheck);
    // Thirty steps are 0.5 s, longer than the 0.3 s clip, and move the group only 2 units, so it
    // is still well short of the finish when the part is checked.
    step(30);
    EXPECT_FLOAT_EQ(falling->localPosition().y, 0.0f) << "the part has dropped";
    while (ob.gameObject().activeSelf()) step();
    EXPECT_FALSE(anim->enabled());
    EXPECT_FLOAT_EQ(falling->localPosition().y, 5.0f) << "rebound to the start of the drop";
    EXPECT_TRUE(ob.dropCheck);
}

TEST_F(PatternTest, DuringALevelUpGroupsJumpToTheFinishExceptHoleGroupsAndEarthquakesFreezeThem) {
    gm->sceneIndex = 3;
    game::Obstacle& basic = makeGroup(kCurve);
    startPass(basic, 1);
    game::Obstacle& curve = makeGroup(kCurve);
    startPass(curve, 2);
    game::Obstacle& hole = makeGroup();
    eng::GameObject& land = engine.createObject("Land");
    startPass(hole, 4, &land);
    // Raised by hand, so the check below can see the end of the vision group clear it.
    gm->isvsEvent = true;
    game::Obstacle& vision = makeGroup();
    startPass(vision, 5);
    step(5);
    gm->nowLevelUp = true;
    step();
    EXPECT_FALSE(basic.gameObject().activeSelf()) << "put on the finish point and ended in the same step";
    EXPECT_FALSE(vision.gameObject().activeSelf());
    EXPECT_FALSE(gm->isvsEvent) << "the vision event ends with its group";
    EXPECT_TRUE(hole.gameObject().activeSelf());
    // The curve group needs more steps because its first two waypoints, at x = 8 and x = 0, lie
    // right of the finish; the pass can end once its target is the one at -13.
    step(3);
    EXPECT_FALSE(curve.gameObject().activeSelf()) << "a curve ends once its waypoint is left of the finish";
    float holeX = hole.gameObject().position().x;
    step();
    EXPECT_LT(hole.gameObject().position().x, holeX) << "hole groups keep moving";

    // With an earthquake running, a level-up freezes the groups instead.
    gm->nowLevelUp = false;
    gm->earthquakeActive = true;
    game::Obstacle& frozen = makeGroup();
    startPass(frozen, 1);
    step(3);
    eng::Vec3 at = frozen.gameObject().position();
    gm->nowLevelUp = true;
    step(30);
    EXPECT_TRUE(frozen.gameObject().position() == at);
    EXPECT_TRUE(frozen.gameObject().activeSelf());
    // The earthquake flag stays set here: ending the level-up is enough to let the group move
    // again.
    gm->nowLevelUp = false;
    step();
    EXPECT_LT(frozen.gameObject().position().x, at.x);
}

}  // namespace
