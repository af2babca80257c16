// Depth and life on a real stage: the soft shadows on the floor (under a thing, fading
// with its height, never over what casts them), the particles of landings, pickups and
// super dashes, as many as the comfort settings allow, and the glints of a starry sky.
#include "LookFixture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/StageLooks.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/extras/FloorShadows.h"
#include "game/extras/RunSparkles.h"
#include "game/extras/SettingsStore.h"
#include "game/extras/SkyTwinkle.h"
#include "game/run/LevelSystem.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/run/GameManager.h"
#include "game/run/Tag.h"

using namespace look_test;

namespace {

// A stage after its start, with nothing spawning: only what a test puts in the field.
struct QuietStage : Scene {
    QuietStage() : Scene(1, 1280, 720) {
        step(70);
        if (auto* spawner = e.findComponent<game::ObstacleManager>()) spawner->setEnabled(false);
        step(1);
    }
    // The figure in play: the first shape, which a run starts with.
    game::PlayerController* figure() {
        auto* life = e.findComponent<game::RunSparkles>();
        return life ? life->figures[0].get() : nullptr;
    }
};

// The pixels that differ between two frames of the same moment.
std::vector<size_t> differing(const Frame& a, const Frame& b) {
    std::vector<size_t> out;
    for (size_t i = 0; i < a.px.size(); ++i)
        if (a.px[i] != b.px[i]) out.push_back(i);
    return out;
}

double brightness(uint32_t argb) { return ((argb >> 16) & 255u) + ((argb >> 8) & 255u) + (argb & 255u); }

}  // namespace

TEST(FloorShadows, AThingDarkensTheFloorUnderItLessTheHigherItIsAndNeverItself) {
    QuietStage s;
    ASSERT_TRUE(s.opened);
    auto* shadows = s.e.findComponent<game::FloorShadows>();
    ASSERT_NE(shadows, nullptr);
    // Only the block's shadow counts here: the figure leaves the field.
    for (game::PlayerController* p : s.e.findComponents<game::PlayerController>()) p->gameObject().setActive(false);
    // A block standing on the floor mid-field, then lifted: the darkening it casts (summed
    // over the pixels the shadow changes) falls with height and is gone out of reach.
    eng::GameObject& block = s.e.createObject("TestBlock");
    game::setTag(block, game::Tag::Obstacle);
    block.addComponent<eng::BoxCollider2D>().size = {1.2f, 1.2f};
    auto& body = block.addComponent<eng::SpriteRenderer>();
    body.sprite.size = {1.2f, 1.2f};
    body.color = {0.2f, 0.5f, 0.9f, 1.0f};
    body.sortOrder = 0;
    const float heights[] = {0.0f, 1.5f, 3.0f, shadows->reach + 1.0f};
    double previous = 1e30;
    for (float h : heights) {
        block.setPosition({2.0f, shadows->floorTop + 0.6f + h, 0.0f});
        s.step(2);  // the physics steps build its collider and move it there
        s.e.setTimeScale(0.0f);
        const Frame lit = [&] {
            shadows->setEnabled(false);
            Frame f = s.draw();
            shadows->setEnabled(true);
            return f;
        }();
        const Frame shaded = s.draw();
        body.setEnabled(false);
        shadows->setEnabled(false);
        const Frame bare = s.draw();
        shadows->setEnabled(true);
        body.setEnabled(true);
        s.e.setTimeScale(1.0f);

        // The shadow's darkest pixel (the block hides more of a low shadow, so not its sum).
        double darkening = 0;
        for (size_t i : differing(shaded, lit)) {
            EXPECT_LE(brightness(shaded.px[i]), brightness(lit.px[i])) << "a shadow only darkens, at height " << h;
            darkening = std::max(darkening, brightness(lit.px[i]) - brightness(shaded.px[i]));
        }
        // Where the block covers the view whole (in its own colour, not its smooth edge,
        // which shows a little of what lies behind), the shadow changes nothing: it lies under.
        const std::vector<size_t> blockPixels = differing(lit, bare);
        ASSERT_GT(blockPixels.size(), 100u) << "height " << h;
        std::map<uint32_t, size_t> colours;
        for (size_t i : blockPixels) ++colours[lit.px[i]];
        const uint32_t own =
            std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        size_t overBlock = 0;
        for (size_t i : blockPixels) overBlock += lit.px[i] == own && shaded.px[i] != lit.px[i];
        EXPECT_EQ(overBlock, 0u) << "the shadow shows through the block at height " << h;
        if (h > shadows->reach) {
            EXPECT_EQ(darkening, 0.0) << "out of reach, no shadow";
        } else {
            EXPECT_GT(darkening, 0.0) << "height " << h;
            EXPECT_LT(darkening, previous) << "height " << h << ": no fainter than lower down";
        }
        previous = darkening;
    }
}

TEST(RunSparkles, LandingsPickupsAndSuperDashesBurstAsTheComfortSettingsAllow) {
    struct Case {
        bool reducedFlashing;
        int shake;
        int dust, sparkle;  // particles of one burst of each
        bool streak;
    };
    const Case cases[] = {
        {false, 100, 10, 14, true},
        {true, 100, 3, 5, true},  // a third
        {false, 0, 3, 5, true},
        {true, 0, 0, 0, false},  // both: none
    };
    for (const Case& c : cases) {
        QuietStage s;
        ASSERT_TRUE(s.opened);
        game::SettingsStore::current().edit([&](game::GameSettings& g) {
            g.reducedFlashing = c.reducedFlashing;
            g.shake = c.shake;
        });
        const std::string what = "flashing reduced " + std::to_string(c.reducedFlashing) + ", shake " + std::to_string(c.shake);
        game::PlayerController* p = s.figure();
        ASSERT_NE(p, nullptr);
        auto* dust = s.e.find("LandingDust")->getComponent<eng::ParticleEffect>();
        auto* sparkle = s.e.find("PickupSparkle")->getComponent<eng::ParticleEffect>();
        auto* streak = s.e.find("SuperDashStreak")->getComponent<eng::ParticleEffect>();
        // The figure drops in and lands (with its dust): let that settle, then time stands
        // still, so only the test moves the figure's state.
        for (int i = 0; i < 120 && (!p->isGround || dust->liveCount() > 0); ++i) s.step(1);
        s.e.setTimeScale(0.0f);
        s.step(1);
        ASSERT_TRUE(p->isGround) << what;
        ASSERT_EQ(dust->liveCount() + sparkle->liveCount(), 0u) << what;

        // A short hop lands without dust, a real jump with it.
        p->isGround = false;
        s.step(3);
        p->isGround = true;
        s.step(1);
        EXPECT_EQ(dust->liveCount(), 0u) << what << ": a hop";
        p->isGround = false;
        s.step(12);
        p->isGround = true;
        s.step(1);
        EXPECT_EQ(dust->liveCount(), static_cast<size_t>(c.dust)) << what << ": a landing";

        // A heart taken; then a super dash, which also trails its streak while it lasts.
        game::GameManager* gm = game::GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        gm->hp = 2;
        s.step(1);
        gm->hp = 3;
        s.step(1);
        EXPECT_EQ(sparkle->liveCount(), static_cast<size_t>(c.sparkle)) << what << ": a heart";
        p->isSDash = true;
        s.step(1);
        EXPECT_EQ(sparkle->liveCount(), static_cast<size_t>(2 * c.sparkle)) << what << ": a super dash";
        EXPECT_EQ(streak->isPlaying(), c.streak) << what;
        p->isSDash = false;
        s.step(1);
        EXPECT_FALSE(streak->isPlaying()) << what << ": the streak ends with the super dash";
    }
}

TEST(SkyTwinkle, GlintsOnlyOverASkyWithStarsAndNoneWithReducedFlashing) {
    struct Case {
        int look;  // 0 day (no stars), 2 night
        bool reducedFlashing;
        bool glints;
    };
    const Case cases[] = {{2, false, true}, {0, false, false}, {2, true, false}};
    for (const Case& c : cases) {
        QuietStage s;
        ASSERT_TRUE(s.opened);
        game::SettingsStore::current().edit([&](game::GameSettings& g) { g.reducedFlashing = c.reducedFlashing; });
        auto* twinkle = s.e.findComponent<game::SkyTwinkle>();
        auto* levels = s.e.findComponent<game::LevelSystem>();
        ASSERT_TRUE(twinkle && levels);
        eng::SpriteRenderer* sky = twinkle->sky.get();
        ASSERT_NE(sky, nullptr);
        fadeTo(*sky, levels->levelTextures[static_cast<size_t>(c.look)]);
        s.step(30);  // the land follows; the glints move on their beats
        s.e.setTimeScale(0.0f);
        s.step(1);
        const std::vector<eng::Vec2>* stars = content::brightStarsOf(sky->material.mainTexture);
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(!stars->empty(), c.look == 2) << "look " << c.look;
        const Frame with = s.draw();
        twinkle->setEnabled(false);
        const size_t changed = differing(with, s.draw()).size();
        const std::string what = "look " + std::to_string(c.look) + (c.reducedFlashing ? ", reduced flashing" : "");
        if (c.glints)
            EXPECT_GT(changed, 20u) << what;
        else
            EXPECT_EQ(changed, 0u) << what;
    }
}
