// Building the best run's ghost beside the player.
#include "content/GhostRig.h"

#include "content/PlayerRigParts.h"
#include "content/PlayerTuning.h"
#include "content/WorldLayout.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/extras/BestRunGhost.h"

namespace content {

namespace {
// Pale and see-through: it shows the way without hiding anything.
constexpr eng::Color kGhostColor{0.80f, 0.90f, 1.0f, 0.35f};
const char* const kLookNames[3] = {"Circle", "Triangle", "Square"};
}  // namespace

void buildBestRunGhost(StageContext& stage) {
    eng::Engine& e = stage.engine;
    eng::GameObject& obj = e.createObject("BestRunGhost", stage.world);
    obj.setLocalScale({player::kFigureScale, player::kFigureScale, player::kFigureScale});  // the figures' size
    auto& ghost = obj.addComponent<game::BestRunGhost>();
    ghost.sceneIndex = stage.sceneIndex;
    ghost.alpha = kGhostColor.a;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& look = e.createObject(kLookNames[i], &obj);
        auto& r = look.addComponent<eng::SpriteRenderer>();
        r.sprite = figureLook(i);
        r.color = kGhostColor;
        r.sortOrder = layout::kSortPlayer - 1;  // behind the player's own figure
        ghost.looks[static_cast<size_t>(i)] = &r;
        look.setActive(false);
    }
}

}  // namespace content
