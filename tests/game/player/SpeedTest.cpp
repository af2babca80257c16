// The world's speed follows its causes: the level's base speed, the super dashes whose three
// units are in it and a heart death's stop, through the real figure, level system and run
// manager.
#include <functional>
#include <vector>

#include "PlayerFixture.h"

using namespace player_test;

namespace {

class WorldSpeed : public PlayerStage {
protected:
    game::LevelSystem* levels() { return e.findComponent<game::LevelSystem>(); }
    void levelUp() { levels()->LevelUp(); }
    void superDash() {
        touch("SDashItem", true);
        step();
    }
    // Until the super dash's hold is over and its return has begun.
    void holdEnds() {
        ASSERT_GE(stepUntilAt(*circle, content::player::kCircleRoot.back()), 0);
        seconds(3.1f);
        ASSERT_FALSE(circle->isSDash);
    }
    void directDeath() {
        eng::GameObject& deadly = touch("Die", false);
        for (int i = 0; i < 5 && !gm->playerDie; ++i) step();
        ASSERT_TRUE(gm->playerDie && gm->directDie);
        e.destroy(&deadly);  // not there to meet again after the continue
    }
    void heartDeath() {
        gm->hp = 1;
        touch("Obstacle", true);
        step();
        ASSERT_TRUE(gm->playerDie && !gm->directDie);
        for (int i = 0; i < 180 && e.timeScale() != 0.0f; ++i) step();  // the death clip ends the run
        ASSERT_EQ(e.timeScale(), 0.0f);
    }
    void continueRun() {
        ASSERT_TRUE(press("continue"));
        step();
        ASSERT_FALSE(gm->playerDie);
    }
    // Into the open hole trap in the middle of a super dash; the pit's bottom ends the run.
    void superDashIntoTheHole() {
        openHoleTrap();
        touch("SDashItem", true);
        for (int i = 0; i < 600 && !circle->isHole; ++i) step();
        ASSERT_TRUE(circle->isHole);
        ASSERT_FALSE(circle->isSDash);
        for (int i = 0; i < 600 && !gm->playerDie; ++i) step();
        ASSERT_TRUE(gm->playerDie);
    }
};

struct Step {
    const char* what;
    std::function<void()> act;
    float speed;      // worldSpeed after it
    float tempSpeed;  // tempSpeed after it; negative: not looked at
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

TEST_F(WorldSpeed, FollowsItsCausesInEveryCase) {
    const auto up = [this] { levelUp(); };
    const auto sdash = [this] { superDash(); };
    const auto hold = [this] { holdEnds(); };
    const auto direct = [this] { directDeath(); };
    const auto heart = [this] { heartDeath(); };
    const auto cont = [this] { continueRun(); };
    const auto later = [this] { seconds(5.0f); };
    const auto hole = [this] { superDashIntoTheHole(); };
    const Scenario scenarios[] = {
        {"level-ups on a fixed stage",
         {{"level 2", up, 1.5f, -1}, {"level 3", up, 2.0f, -1}, {"level 4", up, 2.0f, -1}, {"level 5", up, 2.5f, -1},
          {"level 5 again", up, 2.5f, -1}}},
        // The three units are part of the speed a level-up looks at: that level brings no rise.
        {"a super dash across a level-up",
         {{"level 2", up, 1.5f, -1}, {"super dash", sdash, 4.5f, -1}, {"level 3 during it", up, 4.5f, -1},
          {"its hold ends", hold, 1.5f, -1}, {"level 4", up, 1.5f, -1}, {"level 5", up, 2.0f, -1}}},
        {"a second super dash in the first one's place",
         {{"super dash", sdash, 4.0f, -1}, {"another", sdash, 4.0f, -1}, {"its hold ends", hold, 1.0f, -1}}},
        // A direct death keeps the raised speed for the continue; the continue's state reset
        // ends the super dash without taking its share back, for the rest of the run.
        {"a direct death during a super dash, continued",
         {{"super dash", sdash, 4.0f, -1}, {"direct death", direct, 4.0f, 4.0f}, {"continue", cont, 4.0f, 4.0f},
          {"later", later, 4.0f, -1}, {"a new super dash", sdash, 7.0f, -1}, {"its hold ends", hold, 4.0f, -1},
          {"a level-up", up, 4.0f, -1}}},
        {"a heart death, continued",
         {{"level 2", up, 1.5f, -1}, {"heart death", heart, 0.0f, 1.5f}, {"continue", cont, 1.5f, 1.5f},
          {"level 3", up, 2.0f, -1}}},
        // The drop ends the super dash for good, and its share with it.
        {"a hole during a super dash",
         {{"into the hole", hole, 1.0f, 1.0f}, {"continue", cont, 1.0f, -1}, {"a new super dash", sdash, 4.0f, -1}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        e.setTimeScale(1.0f);
        loadAndLand();
        ASSERT_FLOAT_EQ(gm->worldSpeed, 1.0f);
        for (const Step& st : s.steps) {
            SCOPED_TRACE(st.what);
            st.act();
            if (HasFatalFailure()) return;
            EXPECT_FLOAT_EQ(gm->worldSpeed, st.speed);
            if (st.tempSpeed >= 0.0f) EXPECT_FLOAT_EQ(gm->tempSpeed, st.tempSpeed);
        }
    }
}

}  // namespace
