// Building the best run's ghost beside the player.
#include "content/GhostRig.h"

#include "content/PlayerRigParts.h"
#include "content/PlayerTuning.h"
#include "content/WorldLayout.h"
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/extras/BestRunGhost.h"
#include "game/extras/RunMode.h"

namespace content {

namespace {
// Pale and see-through: it shows the way without hiding anything.
constexpr eng::Color kGhostColor{0.80f, 0.90f, 1.0f, 0.35f};
// A friend's run is warm where the player's own best is cold, and a step further back,
// so the two never cover each other.
constexpr eng::Color kChallengeGhostColor{1.0f, 0.62f, 0.28f, 0.45f};
constexpr float kChallengeGhostOffsetX = -2.4f;
const char* const kLookNames[3] = {"Circle", "Triangle", "Square"};

void buildGhost(StageContext& stage, const char* name, eng::Color color, bool challenge) {
    eng::Engine& e = stage.engine;
    eng::GameObject& obj = e.createObject(name, stage.world);
    obj.setLocalScale({player::kFigureScale, player::kFigureScale, player::kFigureScale});  // the figures' size
    auto& ghost = obj.addComponent<game::BestRunGhost>();
    ghost.sceneIndex = stage.sceneIndex;
    ghost.alpha = color.a;
    ghost.challenge = challenge;
    if (challenge) ghost.offsetX = kChallengeGhostOffsetX;
    for (int i = 0; i < 3; ++i) {
        eng::GameObject& look = e.createObject(kLookNames[i], &obj);
        auto& r = look.addComponent<eng::SpriteRenderer>();
        r.sprite = figureLook(i);
        r.color = color;
        r.sortOrder = layout::kSortPlayer - 1;  // behind the player's own figure
        ghost.looks[static_cast<size_t>(i)] = &r;
        look.setActive(false);
    }
}
}  // namespace

void buildBestRunGhost(StageContext& stage) {
    buildGhost(stage, "BestRunGhost", kGhostColor, false);
    // Only a challenge from a shared replay brings a second run to race.
    if (!game::RunMode::current().ghost.empty()) buildGhost(stage, "ChallengeGhost", kChallengeGhostColor, true);
}

}  // namespace content
