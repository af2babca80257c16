// The backdrop's depth: the sky with its sun or moon hardly moves, the land in front of it
// moves faster, the silhouettes nearer the floor faster still, and the land always belongs
// to the sky on show.
#include "LookFixture.h"

#include "content/StageLooks.h"
#include "engine/render/Sprite.h"
#include "game/look/BackGroundManager.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"

using namespace look_test;

namespace {

// World units the layer's picture moves per second (texture offsets are in widths).
float unitsPerSecond(float offsetChange, const eng::SpriteRenderer& r, float seconds) {
    return offsetChange * r.sprite.size.x / seconds;
}

}  // namespace

TEST(Parallax, FarLayersMoveSlowerThanNearOnesAndTheSunBarelyMoves) {
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Scene s(stage);
        s.step(60);
        auto* sky = s.e.find("Background")->getComponent<eng::SpriteRenderer>();
        auto* land = s.e.find("Land")->getComponent<eng::SpriteRenderer>();
        auto* tiles = s.e.findComponent<game::BackGroundManager>();
        ASSERT_TRUE(sky && land && tiles);
        const float sky0 = sky->material.textureOffset.x, land0 = land->material.textureOffset.x;
        const float tile0 = tiles->backgrounds[1]->position().x;
        const float seconds = 2.0f;
        s.step(static_cast<int>(seconds * 60));
        const float speed = game::GameManager::instance->worldSpeed;
        const float skyRate = unitsPerSecond(sky->material.textureOffset.x - sky0, *sky, seconds);
        const float landRate = unitsPerSecond(land->material.textureOffset.x - land0, *land, seconds);
        const float tileRate = (tile0 - tiles->backgrounds[1]->position().x) / seconds;
        EXPECT_GT(skyRate, 0.0f);
        EXPECT_LT(skyRate * 3.0f, landRate) << "the sky drifts well behind the land";
        EXPECT_LT(landRate * 2.0f, tileRate) << "the land well behind the silhouettes";
        // Barely: under a tenth of a unit a second at world speed 1, so the sun takes
        // minutes to cross a view twenty units wide.
        EXPECT_LT(skyRate / speed, 0.1f);
    }
}

TEST(Parallax, TheLandChangesWithEveryLookOfTheSky) {
    for (int stage : {1, 7}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        Scene s(stage);
        s.step(2);
        auto* sky = s.e.find("Background")->getComponent<eng::SpriteRenderer>();
        auto* land = s.e.find("Land")->getComponent<eng::SpriteRenderer>();
        auto* ls = s.e.findComponent<game::LevelSystem>();
        std::vector<eng::TextureId> looks = stage == 7 ? ls->randomTex
                                                       : std::vector<eng::TextureId>(ls->levelTextures.begin(), ls->levelTextures.end());
        std::vector<eng::TextureId> seen;
        for (eng::TextureId look : looks) {
            sky->material.mainTexture = look;  // what a level-up's fade does at its peak
            s.step(1);
            EXPECT_NE(land->material.mainTexture, 0u);
            EXPECT_EQ(land->material.mainTexture, content::landLayerOf(look));
            EXPECT_TRUE(land->enabled());
            EXPECT_EQ(std::count(seen.begin(), seen.end(), land->material.mainTexture), 0) << "each look its own land";
            seen.push_back(land->material.mainTexture);
        }
        sky->material.mainTexture = 0;  // a texture that has no land painted for it
        s.step(1);
        EXPECT_FALSE(land->enabled()) << "no blank slab in front of the sky";
    }
}
