// A stage's appearance, added last to its scene: the scrolling sky and land layers, the
// row of silhouette tiles, screen fitting and the stage's rewarded ad service.
#include "content/AdSettings.h"
#include "content/MenuScreenFit.h"
#include "content/StageBackdrops.h"
#include "content/StageContext.h"
#include "content/StageLooks.h"
#include "content/WorldLayout.h"
#include "engine/render/Sprite.h"
#include "game/look/BackGround.h"
#include "game/look/BackGroundManager.h"
#include "game/look/LandLayer.h"
#include "game/screen/RewardsAdManager.h"

namespace content {

void buildStageAppearance(StageContext& stage) {
    eng::Engine& e = stage.engine;

    // The sky hardly moves; the land in front of it follows the sky's look and scrolls
    // faster, and the silhouette tiles nearer still pass at the world speed itself.
    if (eng::SpriteRenderer* sky = stage.background ? stage.background->getComponent<eng::SpriteRenderer>() : nullptr) {
        stage.background->addComponent<game::BackGround>().bgspeed = kSkyScroll;

        eng::GameObject& land = e.createObject("Land", stage.world);
        land.setPosition(stage.background->position());
        auto& lr = land.addComponent<eng::SpriteRenderer>();
        lr.sprite.size = sky->sprite.size;
        lr.color = eng::Color::white();
        lr.sortOrder = layout::kSortLand;
        lr.useMaterial = true;
        auto& follow = land.addComponent<game::LandLayer>();
        follow.sky = sky;
        for (const LookLayers& l : allLookLayers()) follow.looks.emplace_back(l.sky, l.land);
        land.addComponent<game::BackGround>().bgspeed = kLandScroll;
    }

    eng::GameObject& row = e.createObject("BackgroundTiles", stage.world);
    auto& tiles = row.addComponent<game::BackGroundManager>();
    tiles.backgroundPrefab = backdrops::tileTemplate(stage.sceneIndex);
    tiles.backgroundWidth = backdrops::kTileWidth;

    // The continue with an advertisement asks this stage's own service.
    auto& ads = e.createObject("RewardsAdManager").addComponent<game::RewardsAdManager>(adUnitId());
    ads.networkSource = &adNetwork;

    fitScreen(e, stage.camera);
}

}  // namespace content
