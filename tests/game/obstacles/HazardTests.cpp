// Hazards: the hole trap's whole course, the earthquake, the gravity and vision events and
// the projectiles of the launchers.
#include <cmath>

#include "ObstacleFixture.h"
#include "game/obstacles/Platform.h"

using namespace obstacle_tests;

namespace {

// Runs obstacle groups step by step through passes that start a hazard, and checks the world
// between steps. The setup builds a ground segment at its home place and a hole zone that starts
// inactive, and hands the zone to the run manager. Where the stage matters, a test sets its number
// before it starts the pass, because one type number starts different hazards in different stages.
// From there the engine's steps drive the pass, and the tests read the manager's flags and the
// parent links between objects to tell which phase is running.
class HazardTest : public ObstacleTest {
protected:
    void SetUp() override {
        ObstacleTest::SetUp();
        segment = &engine.createObject("HoleFloor");
        segment->tag = "Ground";
        segment->setPosition({4.0f, -1.75f, 0.0f});
        segment->addComponent<eng::BoxCollider2D>().size = {6.0f, 0.5f};
        segment->addComponent<game::Platform>();
        hole = &engine.createObject("Hole");
        hole->tag = "Hole";
        hole->setActive(false);
        gm->hole = hole;
        step();  // the segment takes its home position
    }
    eng::GameObject* segment = nullptr;
    eng::GameObject* hole = nullptr;
};

// Follows the trap through three phases: the group carries the segment as its child, lets go of it
// past x = -8, and the segment then slides home from x = 23 on its own. The trap flag has to stay
// up through all three and drop as the segment lands.
TEST_F(HazardTest, HoleTrapCarriesTheSegmentReleasesItOnceAndEndsOnItsArrivalHome) {
    gm->worldSpeed = 1.5f;
    game::Obstacle& ob = makeGroup();
    startPass(ob, 4, segment);
    EXPECT_TRUE(gm->holeTrapActive);
    EXPECT_TRUE(hole->activeSelf());
    EXPECT_EQ(segment->parent(), &ob.gameObject());
    EXPECT_TRUE(segment->position() == (eng::Vec3{4.0f, -1.75f, 0.0f})) << "kept its world position";

    int releases = 0;
    eng::GameObject* parentBefore = segment->parent();
    while (ob.gameObject().activeSelf()) {
        float segXBefore = segment->position().x;
        step();
        if (segment->parent() != parentBefore) {
            ++releases;
            parentBefore = segment->parent();
            EXPECT_LE(ob.gameObject().position().x, -8.0f);
            // At 4 x 1.5 the group covers at most 6 / 60 = 0.1 in a step, so its first position
            // past the edge lies between -8.1 and -8. The 1e-4 allows for float rounding.
            EXPECT_GT(ob.gameObject().position().x, -8.0f - 4.0f * 1.5f * kStep - 1e-4f) << "at the first step past -8";
            EXPECT_EQ(segment->parent(), nullptr);
            EXPECT_TRUE(segment->position() == (eng::Vec3{23.0f, -1.75f, 0.0f}));
            EXPECT_FALSE(ob.platform);
        } else if (releases == 1) {
            // 3 x 1.5 / 60 gives 0.075 a step. The check starts one step after the release,
            // because the release step itself jumps to x = 23.
            EXPECT_NEAR(segXBefore - segment->position().x, 3.0f * 1.5f * kStep, 1e-4f) << "slides home at 3 x worldSpeed";
        }
        EXPECT_TRUE(gm->holeTrapActive);
    }
    EXPECT_EQ(releases, 1);
    // The group ran on to -28; the segment keeps sliding and ends the trap as it lands.
    while (gm->holeTrapActive) {
        // Ends the test if the segment is home with the flag still up; the loop could otherwise
        // run forever.
        ASSERT_GT(segment->position().x, 4.0f) << "still away while the trap runs";
        EXPECT_TRUE(hole->activeSelf());
        step();
    }
    // Compared without a tolerance: the slide has to end on the home value itself, not just close
    // to it.
    EXPECT_EQ(segment->position().x, 4.0f);
    EXPECT_EQ(segment->position().y, -1.75f);
    EXPECT_FALSE(hole->activeSelf());
    step(120);
    EXPECT_TRUE(segment->position() == (eng::Vec3{4.0f, -1.75f, 0.0f})) << "at home it never moves by itself";
}

TEST_F(HazardTest, ASecondHoleGroupTakesTheSegmentAndOnlyItsCarrierPutsItBack) {
    // Stage 2 during an earthquake may draw the hole type again while a trap runs.
    gm->sceneIndex = 2;
    game::Obstacle& first = makeGroup();
    startPass(first, 4, segment);
    // One second in, the first group is still carrying the segment, so the second start has to
    // take it over in mid pass.
    step(60);
    game::Obstacle& second = makeGroup();
    startPass(second, 4, segment);
    EXPECT_EQ(segment->parent(), &second.gameObject());

    int throwsToTheRight = 0;
    float lastX = segment->position().x;
    while (first.gameObject().activeSelf() || second.gameObject().activeSelf() || gm->holeTrapActive) {
        step();
        float x = segment->position().x;
        // Carrying and sliding move the segment left by a small fraction of a unit per step, so a
        // rise of more than 1 can only be the throw to the right-hand side. Two throws would mean
        // that the first group also put back a segment it had already lost.
        if (x > lastX + 1.0f) ++throwsToTheRight;
        lastX = x;
        if (gm->holeTrapActive) {
            EXPECT_TRUE(hole->activeSelf()) << "the gap is never open without its zone";
        }
        // Caps the run at 7200 frames, two minutes of game time, so a trap that fails to end stops
        // the test instead of hanging it.
        ASSERT_LT(engine.frameCount(), 60u * 120u);
    }
    EXPECT_EQ(throwsToTheRight, 1);
    EXPECT_EQ(segment->parent(), nullptr);
    EXPECT_TRUE(segment->position() == (eng::Vec3{4.0f, -1.75f, 0.0f}));
    EXPECT_FALSE(hole->activeSelf());
}

// cameraCheck marks the phases here: it stays true while the level-up holds the routine back, is
// false while the five seconds run, and is true again once the camera has been returned.
TEST_F(HazardTest, EarthquakeHoldsTheCameraForFiveSecondsAndAwaitsTheEndOfALevelUp) {
    gm->sceneIndex = 2;
    // A camera resting somewhere of its own: the earthquake's end brings it back there.
    const eng::Vec3 rest{0.0f, 2.5f, -8.5f};
    eng::GameObject& camObj = engine.createObject("Main Camera");
    camObj.setPosition(rest);
    camObj.addComponent<eng::Camera>();
    step();
    game::Obstacle& ob = makeGroup();
    ob.cameraRest = rest;
    gm->nowLevelUp = true;  // frozen from the start: the five seconds begin after it
    startPass(ob, 5);
    eng::GameObject* model = ob.currentModel();
    EXPECT_TRUE(gm->earthquakeActive);
    EXPECT_EQ(camObj.parent(), model);
    EXPECT_TRUE(camObj.position() == rest) << "kept its world position";
    // The model shakes: the camera rides along.
    model->setLocalPosition({0.2f, -0.1f, 0.0f});
    EXPECT_NEAR(camObj.position().x, 0.2f, 1e-5f);
    model->setLocalPosition({});
    // Tilts the camera so that the check for a zero rotation at the end has something to undo.
    camObj.setLocalEuler({0.0f, 0.0f, 3.0f});

    step(120);
    EXPECT_TRUE(ob.cameraCheck) << "no step ran during the level-up";
    gm->nowLevelUp = false;
    step();
    EXPECT_FALSE(ob.cameraCheck);
    // With the step above this makes 298 steps since the level-up ended, just under the 300 of
    // five seconds. The next four bring it to 302, which leaves a small margin on both sides for
    // rounding.
    step(60 * 5 - 3);
    EXPECT_TRUE(gm->earthquakeActive);
    EXPECT_TRUE(ob.gameObject().position() == kSpawn) << "the earthquake group stands still";
    step(4);
    EXPECT_FALSE(gm->earthquakeActive);
    EXPECT_EQ(camObj.parent(), nullptr);
    EXPECT_TRUE(camObj.position() == rest);
    EXPECT_TRUE(camObj.localEuler() == eng::Vec3{});
    // The model is inactive by now, so a camera still attached to it would be inactive in the
    // hierarchy too. It has to be detached as well as moved back.
    EXPECT_TRUE(camObj.activeInHierarchy());
    EXPECT_FALSE(ob.mainCam);
    EXPECT_TRUE(ob.cameraCheck);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_FALSE(ob.gameObject().activeSelf());
    EXPECT_EQ(engine.runningRoutineCount(), 0u);
}

TEST_F(HazardTest, GravityAndVisionStartsAndEndsRaiseTheirEvents) {
    struct Case {
        int scene;
        int type;
        bool gravity;  // else vision
    };
    int gravityRaised = 0, visionRaised = 0;
    gm->gravityEvent.subscribe([&] { ++gravityRaised; });
    gm->visionEvent.subscribe([&] { ++visionRaised; });
    gm->gravityEvent.subscribe([&] {});
    // Type 3 appears as gravity in stage 3 and as vision in stage 5, so the hazard depends on the
    // pair and not on the type alone.
    for (Case c : {Case{3, 3, true}, Case{3, 5, false}, Case{5, 3, false}, Case{7, 8, true}, Case{7, 10, false}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.scene << " type " << c.type);
        gm->sceneIndex = c.scene;
        gravityRaised = visionRaised = 0;
        game::Obstacle& ob = makeGroup();
        startPass(ob, c.type);
        EXPECT_EQ(c.gravity ? gm->isgrEvent : gm->isvsEvent, true);
        EXPECT_EQ(c.gravity ? gravityRaised : visionRaised, 1);
        EXPECT_EQ(c.gravity ? visionRaised : gravityRaised, 0);
        while (ob.gameObject().activeSelf()) step();
        EXPECT_FALSE(c.gravity ? gm->isgrEvent : gm->isvsEvent);
        // The same event is raised at both ends of a pass, one for the start and one for the end;
        // listeners have to read the flag to tell which it was.
        EXPECT_EQ(c.gravity ? gravityRaised : visionRaised, 2);
    }
    // No hazard where the stage has none for the type.
    gm->sceneIndex = 1;
    gravityRaised = visionRaised = 0;
    startPass(makeGroup(), 3);
    startPass(makeGroup(), 5);
    EXPECT_EQ(gravityRaised + visionRaised, 0);
    EXPECT_FALSE(gm->isgrEvent || gm->isvsEvent || gm->earthquakeActive);
}

TEST_F(HazardTest, LaunchersFireEvery1_7SecondsAtTheFigureAndTheirShotsVanishAtThePassEnd) {
    gm->sceneIndex = 4;
    game::Obstacle& ob = makeGroup();
    startPass(ob, 3);
    eng::GameObject* model = ob.currentModel();
    // Counted before the first shot. Shots become children of the model, so whatever exceeds this
    // number has been fired.
    const size_t ownChildren = model->childCount();
    int fired = 0;
    int stepsSinceShot = 0;
    std::vector<int> gaps;
    while (ob.gameObject().activeSelf()) {
        eng::Vec3 groupAt = ob.gameObject().position();
        step();
        ++stepsSinceShot;
        // The last step clears the model's children, so the counting below must not run after it.
        if (!ob.gameObject().activeSelf()) break;
        if (model->childCount() > ownChildren + static_cast<size_t>(fired)) {
            ++fired;
            gaps.push_back(stepsSinceShot);
            stepsSinceShot = 0;
            eng::GameObject* shot = model->child(model->childCount() - 1);
            EXPECT_EQ(shot->tag, "Obstacle");
            eng::Vec2 v = shot->getComponent<eng::Rigidbody2D>()->velocity();
            EXPECT_NEAR(v.length(), 15.0f, 1e-3f);
            // Aimed from where the group was at (-3, 0).
            eng::Vec3 from = eng::moveTowards(groupAt, {-12, 3, 0}, 3.0f * kStep);
            // The aim is taken after the group's own move in this step, hence the 3 / 60 = 0.05
            // added to its earlier position. From (1, 3), for example, d is (-4, -3) with length
            // 5, so the velocity would be (-12, -9).
            eng::Vec3 d = eng::Vec3{-3, 0, 0} - from;
            EXPECT_NEAR(v.x / 15.0f, d.x / d.length(), 1e-3f);
            EXPECT_NEAR(v.y / 15.0f, d.y / d.length(), 1e-3f);
        }
    }
    ASSERT_GE(fired, 4);
    // Starts at the second entry because the first counts from the start of the pass, not from a
    // shot. 1.7 x 60 is 102 steps.
    for (size_t i = 1; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], 102, 1) << "1.7 s between shots";
    engine.flush();
    EXPECT_EQ(model->childCount(), 0u) << "every child of the model is destroyed at the pass end";

    // What is left of the cool time counts towards the next pass's first shot.
    const float carried = ob.coolTime;
    EXPECT_GT(carried, 0.0f);
    startPass(ob, 3);
    int steps = 0;
    // The second pass shows the same model object, now without children, so its first child is the
    // first shot.
    while (model->childCount() == 0) {
        step();
        ++steps;
    }
    // With 0.2 s carried over, for example, the first shot would come after 1.5 x 60 = 90 steps.
    EXPECT_NEAR(steps, std::ceil((1.7f - carried) * 60.0f), 1.0f);
}

}  // namespace
