// The level system: score by level, level-ups and their effects, the fades, the labels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "SpineFixture.h"

using namespace spine_test;

namespace {

struct Level {
    TempDataDir dir;
    eng::Engine e;
    MiniStage stage;
    explicit Level(int scene = 1, float storedBest = 0) {
        registerMiniStages(e, {1, 7});
        if (storedBest > 0) {
            dir.writeSave("{\"bestScore\":[" + std::to_string(storedBest) + "," + std::to_string(storedBest) +
                          ",0,0,0,0," + std::to_string(storedBest) + "]}");
        }
        stage = loadMiniStage(e, scene);
    }
    game::GameManager& gm() { return *stage.gm; }
    game::LevelSystem& ls() { return *stage.ls; }
};

struct Observed {
    float score;
    float speed;
    bool fading;
    int level;
};

}  // namespace

// Counting only live play, the level-ups come every 40 s with the score rising by
// 2, 3, 4, 5 and then 6 points a second; the world speed and the look follow the table.
TEST(LevelSystem, LevelUpsFollowTheScoreAndSpeedTables) {
    struct Case {
        int scene;
        std::array<float, 6> speeds;
        std::array<bool, 6> fades;
    } cases[] = {
        {1, {1.5f, 2.0f, 2.0f, 2.5f, 2.5f, 2.5f}, {true, true, false, false, false, false}},
        {7, {2.0f, 2.5f, 2.5f, 2.5f, 2.5f, 2.5f}, {true, true, true, true, true, true}},
    };
    const float scores[6] = {80, 200, 360, 560, 800, 1040};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Level lv(c.scene);
        std::vector<Observed> seen;
        lv.ls().levelup.subscribe([&] {
            seen.push_back({lv.gm().gameScore, lv.gm().worldSpeed, lv.gm().nowLevelUp, lv.ls().level});
        });
        float pitchAtEnd = 0;
        for (int i = 0; i < 60 * 260 && seen.size() < 6; ++i) lv.e.frame(kDt);
        pitchAtEnd = game::SoundManger::instance->bgm->pitch();
        ASSERT_EQ(seen.size(), 6u);
        for (size_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(k);
            // The first frame's score came before the timer's first second counted.
            EXPECT_NEAR(seen[k].score, scores[k], 0.6f);
            EXPECT_FLOAT_EQ(seen[k].speed, c.speeds[k]);
            EXPECT_EQ(seen[k].fading, c.fades[k]);
            EXPECT_EQ(seen[k].level, std::min<int>(static_cast<int>(k) + 2, 5));
        }
        EXPECT_NEAR(pitchAtEnd, 1.1f, 1e-5f);  // raised at levels 2 and 3 only
    }
}

TEST(LevelSystem, NoSpeedRiseWhileTheWorldIsAlreadyFast) {
    for (int scene : {1, 7}) {
        Level lv(scene);
        lv.gm().SuperDashSpeedOn();  // a super dash is under way
        const float fast = lv.gm().worldSpeed;
        lv.ls().LevelUp();
        EXPECT_FLOAT_EQ(lv.gm().worldSpeed, fast);
        EXPECT_EQ(lv.ls().level, 2);
        EXPECT_TRUE(lv.gm().nowLevelUp);  // the look still changes
    }
}

TEST(LevelSystem, FadeShowsTwentyStepsOverTwoSecondsAndSwapsAtThePeak) {
    struct Case {
        int scene;
        std::vector<eng::TextureId> allowed;
        float pitchAtLevelUp;  // the random stage speeds its music up at once,
        float pitchAfterFade;  // a fixed stage at the fade's peak
    } cases[] = {{1, {2}, 1.0f, 1.05f}, {7, {11, 12, 13, 14, 15, 16}, 1.05f, 1.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Level lv(c.scene);
        eng::SpriteRenderer* bg = lv.ls().bg->getComponent<eng::SpriteRenderer>();
        bg->material.mainTexture = 99;
        lv.ls().fadeInOut->color = {0.1f, 0.2f, 0.3f, 0.0f};
        float scoreBefore = lv.gm().gameScore;
        std::string labelBefore = lv.ls().scoreTextM->text();
        eng::AudioSource& music = *game::SoundManger::instance->bgm;
        lv.ls().LevelUp();
        EXPECT_NEAR(music.pitch(), c.pitchAtLevelUp, 1e-5f);
        std::vector<float> alphas{lv.ls().fadeInOut->color.a};
        eng::TextureId atPeak = 0;
        double start = lv.e.time();
        double end = 0;
        const float dt = 0.01f;
        for (int i = 0; i < 400; ++i) {
            lv.e.frame(dt);
            float a = lv.ls().fadeInOut->color.a;
            if (a != alphas.back()) alphas.push_back(a);
            if (a == 1.0f) atPeak = bg->material.mainTexture;
            if (!lv.gm().nowLevelUp && end == 0) end = lv.e.time();
            if (lv.gm().nowLevelUp) {
                EXPECT_EQ(lv.gm().gameScore, scoreBefore);  // score and labels stand still
                EXPECT_EQ(lv.ls().scoreTextM->text(), labelBefore);
            }
        }
        ASSERT_EQ(alphas.size(), 21u);
        for (int k = 0; k <= 9; ++k) EXPECT_NEAR(alphas[static_cast<size_t>(k)], 0.1f * k, 1e-5f);
        EXPECT_EQ(alphas[10], 1.0f);
        for (int k = 1; k <= 9; ++k) EXPECT_NEAR(alphas[static_cast<size_t>(10 + k)], 1.0f - 0.1f * k, 1e-5f);
        EXPECT_EQ(alphas[20], 0.0f);
        EXPECT_NEAR(end - start, 2.0, 0.02);
        EXPECT_NEAR(music.pitch(), c.pitchAfterFade, 1e-5f);
        EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), atPeak), c.allowed.end()) << atPeak;
        // Only the alpha moves; the overlay keeps its own colour.
        EXPECT_EQ(lv.ls().fadeInOut->color, eng::Color(0.1f, 0.2f, 0.3f, 0.0f));
    }
}

TEST(LevelSystem, BestLabelShowsTheStoredBestUntilTheScorePassesIt) {
    {
        Level fresh(1);
        EXPECT_EQ(fresh.ls().bestscoreTextM->text(), "Best Score: 0");
    }
    Level lv(1, 300);
    EXPECT_EQ(lv.ls().bestscoreTextM->text(), "Best Score: 300");
    struct Step {
        float score;
        const char* best;
        const char* live;
    } steps[] = {{299.5f, "Best Score: 300", "Score: 299"},
                 {300.0f, "Best Score: 300", "Score: 300"},
                 {300.5f, "Best Score: 300", "Score: 300"},
                 {301.7f, "Best Score: 301", "Score: 301"}};
    lv.gm().playerDie = true;  // hold the score where the test puts it; labels still refresh
    const float timer = lv.ls().nowScore;
    for (const Step& s : steps) {
        lv.gm().gameScore = s.score;
        lv.e.frame(kDt);
        EXPECT_EQ(lv.gm().gameScore, s.score);
        EXPECT_EQ(lv.ls().bestscoreTextM->text(), s.best) << s.score;
        EXPECT_EQ(lv.ls().scoreTextM->text(), s.live) << s.score;
    }
    EXPECT_EQ(lv.ls().nowScore, timer);  // the level timer did not run while dead
}
