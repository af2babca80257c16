// Scrolling backgrounds: the texture offset of the surface and the leap-frogging tiles.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/render/Sprite.h"
#include "game/look/BackGround.h"
#include "game/look/BackGroundManager.h"

using namespace menu_test;

namespace {

struct TileRig {
    eng::Engine e;
    game::GameManager* gm = nullptr;
    game::BackGroundManager* bgm = nullptr;
    std::vector<eng::GameObject*> original;  // the tiles as made, left to right

    explicit TileRig(float speed) {
        gm = &makeRunState(e, speed);
        eng::GameObject& row = e.createObject("Row");
        row.setPosition({7, 3, 0});  // where the manager stands does not matter
        bgm = &row.addComponent<game::BackGroundManager>();
        bgm->backgroundPrefab = {"Tile", [](eng::GameObject& root) {
                                     root.engine().createObject("Art", &root).addComponent<eng::SpriteRenderer>();
                                 }};
        e.frame(0.0f);  // start: the tiles are made
        for (auto& t : bgm->backgrounds) original.push_back(t.get());
    }
    float x(size_t i) const { return bgm->backgrounds[i]->position().x; }
};

}  // namespace

TEST(BackGroundManager, MakesThreeTilesTwentyApartFromTheOrigin) {
    TileRig rig(0.0f);
    ASSERT_EQ(rig.bgm->backgrounds.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.bgm->backgrounds[i]->position(), eng::Vec3(20.0f * i, 0, 0));
        EXPECT_EQ(rig.bgm->backgrounds[i]->parent(), nullptr);
    }
    step(rig.e, 120);  // world speed 0: nothing moves
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(rig.x(i), 20.0f * i);
}

TEST(BackGroundManager, FirstTileWrapsBehindTheLastAfterTwentySeconds) {
    TileRig rig(1.0f);
    int frames = 0;
    while (rig.bgm->backgrounds.front().get() == rig.original[0] && frames < 2000) {
        rig.e.frame(kDt);
        ++frames;
    }
    // About 20 s at 60 frames per second (1200 frames of 1/60 unit).
    EXPECT_NEAR(frames, 1200, 2);
    EXPECT_EQ(rig.bgm->backgrounds[0].get(), rig.original[1]);
    EXPECT_EQ(rig.bgm->backgrounds[1].get(), rig.original[2]);
    EXPECT_EQ(rig.bgm->backgrounds[2].get(), rig.original[0]);
    // The wrapped tile stands 20 to the right of the former last one, which had not
    // moved in that frame; the spacing stays exact.
    EXPECT_FLOAT_EQ(rig.x(2), rig.x(1) + 20.0f);
    EXPECT_NEAR(rig.x(1) - rig.x(0), 20.0f, 1e-3f);
    // Keeps leap-frogging, left to right, for a long run.
    step(rig.e, 60 * 130);
    for (size_t i = 1; i < 3; ++i) EXPECT_NEAR(rig.x(i) - rig.x(i - 1), 20.0f, 1e-3f);
    EXPECT_GT(rig.x(0), -20.0f);
    EXPECT_LE(rig.x(0), 0.0f);
}

TEST(BackGroundManager, AHugeFrameWrapsOnlyOnce) {
    TileRig rig(1.0f);
    rig.e.frame(55.0f);  // pushes the first tile to -55
    ASSERT_EQ(rig.bgm->backgrounds[2].get(), rig.original[0]);
    EXPECT_FLOAT_EQ(rig.x(2), 60.0f) << "last tile's x (40, not yet moved) + 20";
    // The pass ended at the wrap: the other two did not move in that frame.
    EXPECT_FLOAT_EQ(rig.x(0), 20.0f);
    EXPECT_FLOAT_EQ(rig.x(1), 40.0f);
}

TEST(BackGround, TextureOffsetGrowsWithWorldSpeed) {
    struct Case {
        float speed;
        float bgspeed;
        float perSecond;
    } cases[] = {{2.0f, 0.15f, 0.3f}, {1.0f, 0.15f, 0.15f}, {0.0f, 0.15f, 0.0f}, {3.0f, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        eng::Engine e;
        game::GameManager& gm = makeRunState(e, c.speed);
        eng::GameObject& surface = e.createObject("Surface");
        auto& sr = surface.addComponent<eng::SpriteRenderer>();
        sr.useMaterial = true;
        sr.material.textureOffset = {0.25f, 0.5f};
        auto& other = e.createObject("Other").addComponent<eng::SpriteRenderer>();
        auto& bg = surface.addComponent<game::BackGround>();
        bg.bgspeed = c.bgspeed;
        step(e, 120);
        EXPECT_NEAR(sr.material.textureOffset.x, 0.25f + c.perSecond * 2.0f, 1e-4f);
        EXPECT_EQ(sr.material.textureOffset.y, 0.5f);
        EXPECT_EQ(other.material.textureOffset.x, 0.0f) << "only its own material scrolls";
        EXPECT_EQ(bg.material, &sr.material);
        // Paused (time scale 0): no scroll.
        e.setTimeScale(0.0f);
        const float before = sr.material.textureOffset.x;
        step(e, 30);
        EXPECT_EQ(sr.material.textureOffset.x, before);
        (void)gm;
    }
}
