// Obstacle parts, gravity parts and pickups.
#include "ObstacleFixture.h"
#include "game/obstacles/GravityObstacle.h"
#include "game/obstacles/Item.h"

using namespace obstacle_tests;

namespace {

// Checks what obstacle parts, gravity parts and pickups do when they are switched off or reach the
// left edge. makePart wires a part to a burst effect and runs one step, after which a test
// switches off the part or its whole model and reads the effect at once. The gravity test also
// watches the manager's shared flag and event. Pickups need no model: they are created directly
// and followed by frame time.
class PartsTest : public ObstacleTest {
protected:
    struct Part {
        eng::GameObject* model;
        eng::GameObject* part;
        eng::ParticleEffect* fx;
        game::ObstacleModel* om;
    };
    // A model with one part; its burst sits outside the model unless `fxInsideModel`.
    Part makePart(int type, bool fxInsideModel = false) {
        eng::GameObject& model = engine.createObject("Model");
        model.setPosition({2.0f, 3.0f, 0.0f});
        eng::GameObject& part = engine.createObject("Part", &model);
        // Puts the part at (2 + 1, 3 - 4) = (3, -1) in the world, far from the effect at (-5, -5),
        // so the place of a burst shows which of the two it used.
        part.setLocalPosition({1.0f, -4.0f, 0.0f});
        eng::GameObject& fxObj = engine.createObject("FX", fxInsideModel ? &model : nullptr);
        fxObj.setPosition({-5.0f, -5.0f, 0.0f});
        auto& fx = fxObj.addComponent<eng::ParticleEffect>();
        fx.burstCount = 6;
        fx.followObject = false;
        auto& om = part.addComponent<game::ObstacleModel>();
        om.type = type;
        om._particle = &fx;
        step();
        return {&model, &part, &fx, &om};
    }
};

TEST_F(PartsTest, KnockedOutPartsPlayTheirBurstWhereTheirTypeSays) {
    struct Case {
        int type;
        eng::Vec3 burstAt;
    };
    // Type 0 leaves the effect where it stands, while type 2 moves it to the part first.
    for (Case c : {Case{0, {-5.0f, -5.0f, 0.0f}}, Case{2, {3.0f, -1.0f, 0.0f}}}) {
        SCOPED_TRACE(c.type);
        Part p = makePart(c.type);
        EXPECT_FALSE(p.fx->isPlaying());
        p.part->setActive(false);  // the dash knocks it out
        // No step runs in between, so the burst has to start inside the setActive call.
        EXPECT_TRUE(p.fx->isPlaying());
        EXPECT_TRUE(p.fx->gameObject().position() == c.burstAt);
        // Guards the read of the first particle below, which needs a list that is not empty.
        ASSERT_GT(p.fx->liveCount(), 0u);
        EXPECT_TRUE(p.fx->particles()[0].position == c.burstAt);
    }
}

TEST_F(PartsTest, HidingAModelPlaysTheBurstOfEveryActivePartButNotOfHiddenEffects) {
    Part outside = makePart(0);
    outside.model->setActive(false);
    EXPECT_TRUE(outside.fx->isPlaying()) << "also far left at the finish line";

    Part inside = makePart(0, true);
    inside.model->setActive(false);
    // Showing the model again also shows the effect inside it, which is when a burst left over
    // from the hiding would become visible.
    inside.model->setActive(true);
    step();
    EXPECT_EQ(inside.fx->liveCount(), 0u) << "an effect hidden with its model leaves no stale burst";

    Part knocked = makePart(0);
    knocked.part->setActive(false);
    // Clears the burst of the knock-out, so that anything playing after the model is hidden would
    // have to be a second one.
    knocked.fx->stop();
    step(60);
    knocked.model->setActive(false);
    EXPECT_FALSE(knocked.fx->isPlaying()) << "a part that was already out plays nothing more";
}

TEST_F(PartsTest, GravityPartsKeepTheFlagWhileActiveAndEndTheEventWhenOut) {
    int raised = 0;
    gm->gravityEvent.subscribe([&] { ++raised; });
    Part p = makePart(1);
    eng::GameObject& holder = engine.createObject("Holder");
    holder.addComponent<game::GravityObstacle>();
    // Cleared by hand with both the part and the holder active; the next step has to set it again
    // without raising the event.
    gm->isgrEvent = false;
    step();
    EXPECT_TRUE(gm->isgrEvent) << "set again every frame";
    EXPECT_EQ(raised, 0);
    p.part->setActive(false);
    // The holder is still active, but no step has run in which it could set the flag again. Going
    // out clears the flag whoever else is keeping it up.
    EXPECT_FALSE(gm->isgrEvent);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(p.fx->isPlaying());
    holder.setActive(false);
    EXPECT_FALSE(gm->isgrEvent);
    EXPECT_EQ(raised, 2);
    step(5);
    EXPECT_FALSE(gm->isgrEvent) << "nothing active keeps it up";

    // A plain part never touches the flag.
    Part plain = makePart(0);
    step();
    plain.part->setActive(false);
    EXPECT_FALSE(gm->isgrEvent);
    EXPECT_EQ(raised, 2);
}

TEST_F(PartsTest, PickupsDriftLeftOnFrameTimeAndVanishAtTheLeftEdge) {
    struct Case {
        const char* name;
        eng::Vec3 start;
        float worldSpeed;
        bool levelUp;
    };
    // The level-up case expects the same distance as the formula gives for the others: a level-up
    // does not stop pickups.
    for (Case c : {Case{"running height", {12.0f, -0.7f, 0.0f}, 1.0f, false},
                   Case{"with a z to lose", {12.0f, 1.6f, 2.0f}, 2.0f, false},
                   Case{"during a level-up", {12.0f, 1.6f, 0.0f}, 1.5f, true}}) {
        SCOPED_TRACE(c.name);
        gm->worldSpeed = c.worldSpeed;
        gm->nowLevelUp = c.levelUp;
        eng::GameObject& item = engine.createObject("Item", spawner);
        item.setPosition(c.start);
        auto& it = item.addComponent<game::Item>();
        // The reference turns false once the object is destroyed, so it can still be asked after
        // the item has gone.
        eng::Ref<eng::GameObject> ref = &item;
        engine.frame(0.1f);
        // The move follows the straight line to the target, so z shrinks along with x. In the
        // second case 0.6 is covered on a line of about 24.08, giving x = 11.402 and z = 1.950.
        eng::Vec3 expected = eng::moveTowards(c.start, {-12.0f, c.start.y, 0.0f}, 3.0f * c.worldSpeed * 0.1f);
        eng::Vec3 p = item.position();
        EXPECT_NEAR(p.x, expected.x, 1e-4f);
        EXPECT_NEAR(p.y, c.start.y, 1e-4f);
        EXPECT_NEAR(p.z, expected.z, 1e-4f);
        EXPECT_EQ(it.targetPos.x, -12.0f);
        EXPECT_NEAR(it.targetPos.y, c.start.y, 1e-5f);
        EXPECT_EQ(it.targetPos.z, 0.0f);
        const float seconds = 24.0f / (3.0f * c.worldSpeed);
        // At world speed 1 the way takes 80 frames. 78 more after the first leave the item near x
        // = -11.7, and the five that follow carry it past the edge.
        int frames = static_cast<int>(seconds / 0.1f) - 2;
        for (int i = 0; i < frames; ++i) engine.frame(0.1f);
        EXPECT_TRUE(ref) << "still on its way";
        for (int i = 0; i < 5; ++i) engine.frame(0.1f);
        EXPECT_FALSE(ref) << "destroyed at x = -12";
    }
    gm->nowLevelUp = false;

    // One placed at or left of the edge goes in its first frame.
    eng::GameObject& late = engine.createObject("Late");
    late.setPosition({-12.5f, 0.0f, 0.0f});
    late.addComponent<game::Item>();
    eng::Ref<eng::GameObject> lateRef = &late;
    step();
    EXPECT_FALSE(lateRef);
    // The list of live items also has to let go of those destroyed in the cases above.
    EXPECT_TRUE(game::Item::live().empty());
}

}  // namespace
