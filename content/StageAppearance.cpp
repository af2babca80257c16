// A stage's appearance, added last to its scene: the scrolling background surface, the
// row of silhouette tiles, screen fitting and the stage's rewarded ad service.
#include "content/MenuScreenFit.h"
#include "content/StageBackdrops.h"
#include "content/StageContext.h"
#include "engine/render/Sprite.h"
#include "game/BackGround.h"
#include "game/BackGroundManager.h"
#include "game/RewardsAdManager.h"

namespace content {

void buildStageAppearance(StageContext& stage) {
    eng::Engine& e = stage.engine;

    // The surface scrolls at BackGround's own default rate.
    if (stage.background && stage.background->getComponent<eng::SpriteRenderer>())
        stage.background->addComponent<game::BackGround>();

    eng::GameObject& row = e.createObject("BackgroundTiles", stage.world);
    auto& tiles = row.addComponent<game::BackGroundManager>();
    tiles.backgroundPrefab = backdrops::tileTemplate(stage.sceneIndex);
    tiles.backgroundWidth = backdrops::kTileWidth;

    // The continue with an advertisement asks this stage's own service.
    e.createObject("RewardsAdManager").addComponent<game::RewardsAdManager>();

    fitScreen(e, stage.camera);
}

}  // namespace content
