// Obstacle type draw (ranges per stage and hazard) and the model cache.
#include <cmath>
#include <map>

#include "ObstacleFixture.h"

using namespace obstacle_tests;

namespace {

// One row of the draw table: the scene, level and hazard flags set before each draw, and the set
// of types that must then come up, each equally often.
struct DrawCase {
    const char* name;
    int scene;
    int level;
    bool hole, quake, vision;
    std::vector<int> support;  // drawn uniformly
};

// Both ends are inclusive. The default skip of -1 matches nothing in a range that starts at 0 or
// above; range(0, 16, 10) gives 16 values, 0 to 9 and 11 to 16.
std::vector<int> range(int from, int to, int skip = -1) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        if (i != skip) v.push_back(i);
    return v;
}

class TypeDrawTest : public ObstacleTest {};

TEST_F(TypeDrawTest, DrawRangesFollowTheStageAndTheRunningHazards) {
    // With no hazard the rows expect types 0 to level - 1. In scenes 2, 3 and 5 an earthquake or
    // vision takes off the top type, so level 6 gives 0 to 4; in scene 7 it takes out a single
    // index instead. A hole trap alone narrows the draw to 1 and 2.
    const std::vector<DrawCase> cases{
        {"fixed stage before any level-up", 1, 2, false, false, false, range(0, 1)},
        {"fixed stage fully unlocked", 1, 6, false, false, false, range(0, 5)},
        {"hole trap running", 1, 6, true, false, false, range(1, 2)},
        {"hole trap with earthquake: the later draw decides", 2, 6, true, true, false, range(0, 4)},
        {"stage 3 vision: gravity and hole stay drawable", 3, 6, false, false, true, range(0, 4)},
        {"stage 5 vision with 4 types", 5, 4, false, false, true, range(0, 2)},
        {"stage 5 vision with 6 types keeps its vision type", 5, 6, false, false, true, range(0, 4)},
        {"earthquake with 2 types", 2, 2, false, true, false, range(0, 0)},
        {"random stage at start", 7, 13, false, false, false, range(0, 12)},
        {"random stage vision: 10 redrawn", 7, 17, false, false, true, range(0, 16, 10)},
        {"random stage earthquake: 9 redrawn", 7, 17, false, true, false, range(0, 16, 9)},
        {"random stage gravity is not redrawn", 7, 17, false, false, false, range(0, 16)},
        {"random stage hole trap", 7, 17, true, false, false, range(1, 2)},
        {"random stage hole trap and vision", 7, 15, true, false, true, range(1, 2)},
    };
    eng::GameObject& land = engine.createObject("Land");
    game::Obstacle& ob = makeGroup();
    constexpr int kDraws = 3000;
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        gm->sceneIndex = c.scene;
        std::map<int, int> counts;
        for (int i = 0; i < kDraws; ++i) {
            // The flags are set again for every draw, so a change made during one draw cannot leak
            // into the next.
            gm->holeTrapActive = c.hole;
            gm->earthquakeActive = c.quake;
            gm->isvsEvent = c.vision;
            gm->isgrEvent = false;
            ob.gameObject().setActive(true);
            ob.ObsModelOn(c.level, &land);
            counts[ob.obsIndex] += 1;
            // The group and the land serve all rows, so the shown model is switched off and the
            // land detached before the next draw.
            if (eng::GameObject* m = ob.currentModel()) m->setActive(false);
            land.setParent(nullptr, true);
        }
        const double p = 1.0 / static_cast<double>(c.support.size());
        // Standard deviation of a binomial count. With 16 types, 187.5 hits are expected and sigma
        // is about 13.3, so the check below allows about 67 either way. With a single type sigma
        // is 0, and the added 1.0 is the whole tolerance.
        const double sigma = std::sqrt(kDraws * p * (1.0 - p));
        int inside = 0;
        for (int v : c.support) {
            inside += counts[v];
            EXPECT_NEAR(counts[v], kDraws * p, 5.0 * sigma + 1.0) << "type " << v;
        }
        // The counts of the allowed types must add up to all draws; any shortfall is a draw that
        // landed elsewhere.
        EXPECT_EQ(inside, kDraws) << "a type outside the allowed range was drawn";
    }
}

TEST_F(TypeDrawTest, ReRoleLeavesOutOneTypeAndKeepsItsScratchListEmpty) {
    game::Obstacle& ob = makeGroup();
    const size_t capacity = ob.possibleIndices.capacity();
    EXPECT_GE(capacity, 17u) << "reserved once, at creation";
    std::map<int, int> counts;
    for (int i = 0; i < 1600; ++i) {
        ob.ReRole(3, 5);
        counts[ob.obsIndex] += 1;
        EXPECT_TRUE(ob.possibleIndices.empty());
    }
    EXPECT_EQ(counts.count(3), 0u);
    // Four types share 1600 draws, 400 each; sigma is about 17.3, so 90 is a little over five
    // sigma.
    for (int v : {0, 1, 2, 4}) EXPECT_NEAR(counts[v], 400, 90);
    // An unchanged capacity after 1600 calls shows that the list did not have to grow.
    EXPECT_EQ(ob.possibleIndices.capacity(), capacity);
}

TEST_F(TypeDrawTest, ModelIsMadeOnceAtTheGroupAndItsKnockedOutChildrenComeBack) {
    game::Obstacle& ob = makeGroup();
    EXPECT_EQ(ob.arrayCount, 17);
    EXPECT_EQ(ob.obsModel.size(), 17u);
    startPass(ob, 1);
    eng::GameObject* model = ob.currentModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->parent(), &ob.gameObject());
    EXPECT_TRUE(model->position() == kSpawn);
    // The player knocks out a part (a grandchild) and a whole alternative (a child).
    eng::GameObject* part = model->child(0)->child(0);
    part->setActive(false);
    model->child(1)->setActive(false);
    model->setActive(false);
    // Taken before the second pass, so that a second model added to the group would show as a
    // higher count.
    size_t childrenOfGroup = ob.gameObject().childCount();

    startPass(ob, 1);
    EXPECT_EQ(ob.currentModel(), model) << "the cached model is reused";
    EXPECT_EQ(ob.gameObject().childCount(), childrenOfGroup);
    EXPECT_TRUE(model->activeSelf());
    EXPECT_TRUE(model->child(1)->activeSelf()) << "direct children are reactivated";
    EXPECT_FALSE(part->activeSelf()) << "deeper descendants keep their state";

    // A destroyed model counts as an empty slot.
    engine.destroy(model);
    engine.flush();
    startPass(ob, 1);
    EXPECT_NE(ob.currentModel(), nullptr);
    EXPECT_TRUE(ob.currentModel()->activeSelf());
}

}  // namespace
