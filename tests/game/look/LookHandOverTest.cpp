// A stage keeps in memory only the art it shows: a level-up's fade lets the old look go
// under its full cover, the next one is painted meanwhile and is there, with the pixels it
// would have had if painted at once, before any of it shows through the clearing fade; the
// dark cover of a vision event is painted by the build of a stage that can darken.
#include "LookFixture.h"

#include <algorithm>
#include <vector>

#include "content/StageLooks.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/extras/RunMode.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/run/Stages.h"

using namespace look_test;

namespace {

bool painted(eng::TextureId id) { return eng::TextureLibrary::painted(eng::TextureLibrary::get(id)); }

// The skies and lands of every look made so far that hold their pictures.
int paintedLayers() {
    int n = 0;
    for (const content::LookLayers& l : content::allLookLayers()) n += painted(l.sky) + painted(l.land);
    return n;
}

}  // namespace

TEST(LookHandOver, OnlyTheLookOnShowIsPaintedAndTheNextArrivesBeforeTheFadeLetsItThrough) {
    for (int stage : {2, game::kRandomStage}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Scene s(stage);
        s.step(70);
        auto* sky = s.e.find("Background")->getComponent<eng::SpriteRenderer>();
        auto* ls = s.e.findComponent<game::LevelSystem>();
        auto* gm = s.e.findComponent<game::GameManager>();
        ASSERT_TRUE(sky && ls && gm && ls->fadeInOut);
        EXPECT_EQ(paintedLayers(), 2) << "the stage opens with its first look alone";
        std::vector<eng::TextureId> shown{sky->material.mainTexture};
        for (int levelUp = 0; levelUp < 3; ++levelUp) {
            ls->LevelUp();
            if (!gm->nowLevelUp) continue;  // a level-up without a change of look
            bool sawCover = false;
            for (int frame = 0; frame < 300 && gm->nowLevelUp; ++frame) {
                s.step(1);
                const float alpha = ls->fadeInOut->color.a;
                const eng::TextureId now = sky->material.mainTexture;
                if (alpha < 1.0f) {
                    EXPECT_TRUE(painted(now) && painted(content::landLayerOf(now)))
                        << "level-up " << levelUp << " frame " << frame << ": the look shows through at alpha " << alpha;
                    EXPECT_EQ(paintedLayers(), 2) << "level-up " << levelUp << " frame " << frame;
                } else {
                    sawCover = true;
                    EXPECT_LE(paintedLayers(), 2) << "under the cover, the old look gone before the new arrives";
                }
            }
            EXPECT_TRUE(sawCover);
            EXPECT_FALSE(gm->nowLevelUp) << "the fade ended";
            shown.push_back(sky->material.mainTexture);
        }
        // The looks painted over the fades are the pictures painted at once, pixel for pixel.
        for (eng::TextureId look : shown) {
            fadeTo(*sky, look);
            const eng::TextureData* d = eng::TextureLibrary::get(look);
            const std::vector<uint32_t> overFade = d->pixels;
            content::dropLook(look);
            content::showLook(look);
            EXPECT_TRUE(overFade == eng::TextureLibrary::get(look)->pixels) << d->name;
        }
    }
}

TEST(LookHandOver, AStartedLookThatIsNotWantedAfterAllIsLeftToGo) {
    Scene s(3);
    s.step(2);
    auto* ls = s.e.findComponent<game::LevelSystem>();
    ASSERT_TRUE(ls);
    const eng::TextureId started = ls->levelTextures[2];
    content::prepareLook(started);
    // A new scene before the hand-over: its own first look, and nothing of the one started.
    s.e.loadScene(4);
    s.e.applyPendingLoad();
    s.step(2);
    EXPECT_FALSE(painted(started));
    EXPECT_EQ(paintedLayers(), 2);
}

TEST(LookHandOver, TheDarkCoverIsPaintedAtTheBuildOfAStageThatCanDarkenAndNeverOnTheOthers) {
    // Dark and light stages in turn, so that each build follows one of the other kind: a
    // cover painted for a dark stage is let go by the next light one.
    const struct {
        int stage;
        bool darkens;
    } cases[] = {{3, true}, {1, false}, {5, true}, {2, false}, {game::kRandomStage, true}, {4, false}, {6, false}};
    Scene s(cases[0].stage);
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        if (&c != cases) {
            s.e.loadScene(c.stage);
            s.e.applyPendingLoad();
        }
        auto* mask = s.e.find("VisionMask")->getComponent<eng::SpriteRenderer>();
        auto* gm = s.e.findComponent<game::GameManager>();
        ASSERT_TRUE(mask && gm);
        const eng::TextureId cover = mask->material.mainTexture;
        EXPECT_EQ(painted(cover), c.darkens) << "as the build leaves it, before the first frame";
        s.step(70);
        if (!c.darkens) {
            EXPECT_FALSE(painted(cover)) << "a stage without darkness keeps no picture of it";
            continue;
        }
        // The darkness's first frame paints nothing: the cover is there, as it was built.
        const uint32_t built = eng::TextureLibrary::get(cover)->version;
        gm->isvsEvent = true;
        gm->visionEvent.raise();
        s.step(1);
        EXPECT_GT(mask->color.a, 0.0f);
        EXPECT_EQ(eng::TextureLibrary::get(cover)->version, built);
        s.draw();
        const std::vector<eng::TextureDraw>* drawn = eng::Renderer::lastFrameDraws().textures;
        ASSERT_TRUE(drawn);
        EXPECT_TRUE(std::any_of(drawn->begin(), drawn->end(), [&](const eng::TextureDraw& d) { return d.texture == cover; }));
    }
}

TEST(LookHandOver, AFadeHeldOrCutShortAtItsPeakStillLeavesTheNewLookPaintedAndShown) {
    // What the run can do to a level-up's fade while its cover is full, between the look
    // changing under it and the hand-over: hold it (a pause, a game over and its continue;
    // the fade waits in game time) or stop it (the level system switched off and on again,
    // which ends its sequences).
    const struct {
        const char* what;
        void (*interrupt)(game::GameManager&, eng::GameObject& levels);
        void (*resume)(game::GameManager&, eng::GameObject& levels);
    } cases[] = {
        {"pause", [](game::GameManager& gm, eng::GameObject&) { gm.PauseGame(); },
         [](game::GameManager& gm, eng::GameObject&) { gm.TimeSet(); }},
        {"game over and continue", [](game::GameManager& gm, eng::GameObject&) { gm.GameOver(); },
         [](game::GameManager& gm, eng::GameObject&) { gm.NoAdsContinue(); }},
        {"level system switched off", [](game::GameManager&, eng::GameObject& levels) { levels.setActive(false); },
         [](game::GameManager&, eng::GameObject& levels) { levels.setActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s(2);
        s.step(70);
        auto* sky = s.e.find("Background")->getComponent<eng::SpriteRenderer>();
        auto* ls = s.e.findComponent<game::LevelSystem>();
        auto* gm = s.e.findComponent<game::GameManager>();
        ASSERT_TRUE(sky && ls && gm && ls->fadeInOut);
        const eng::TextureId before = sky->material.mainTexture;
        ls->LevelUp();
        for (int frame = 0; frame < 120 && ls->fadeInOut->color.a < 1.0f; ++frame) s.step(1);
        ASSERT_GE(ls->fadeInOut->color.a, 1.0f);
        const eng::TextureId next = sky->material.mainTexture;
        ASSERT_NE(next, before) << "the look changes at the peak";
        c.interrupt(*gm, ls->gameObject());
        s.step(30);
        c.resume(*gm, ls->gameObject());
        for (int frame = 0; frame < 300 && gm->nowLevelUp; ++frame) s.step(1);
        EXPECT_FALSE(gm->nowLevelUp) << "the run is out of the level-up";
        EXPECT_EQ(ls->fadeInOut->color.a, 0.0f) << "the cover is gone";
        EXPECT_EQ(sky->material.mainTexture, next);
        EXPECT_TRUE(painted(next) && painted(content::landLayerOf(next))) << "the look on show is painted";
        EXPECT_EQ(paintedLayers(), 2) << "and alone";
    }
}

TEST(LookHandOver, APracticeRunOpensOnItsLevelsLookPaintedByItsBuild) {
    // Its start, in its first frame, skips the level-ups up to its level at once.
    const struct {
        int stage, level, look;  // the look of `levelTextures` it opens on
    } cases[] = {{2, 2, 1}, {4, 3, 2}, {6, 5, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " from level " + std::to_string(c.level));
        game::RunMode& mode = game::RunMode::current();
        mode.setNormal();
        mode.kind = game::RunKind::Practice;
        mode.stage = c.stage;
        mode.practiceLevel = c.level;
        struct Normal {
            ~Normal() { game::RunMode::current().setNormal(); }
        } normal;
        Scene s(c.stage);
        auto* sky = s.e.find("Background")->getComponent<eng::SpriteRenderer>();
        auto* ls = s.e.findComponent<game::LevelSystem>();
        ASSERT_TRUE(sky && ls);
        const eng::TextureId look = ls->levelTextures[static_cast<size_t>(c.look)];
        EXPECT_TRUE(painted(look) && painted(content::landLayerOf(look))) << "painted by the build";
        EXPECT_EQ(paintedLayers(), 2);
        const uint32_t built = eng::TextureLibrary::get(look)->version;
        s.step(1);
        EXPECT_EQ(ls->level, c.level);
        EXPECT_EQ(sky->material.mainTexture, look);
        EXPECT_EQ(eng::TextureLibrary::get(look)->version, built) << "the first frame painted it again";
        EXPECT_EQ(paintedLayers(), 2);
    }
}
