// Building a stage scene's base: kept services, camera, background, floor, run manager,
// level system with its fade and looks, and the HUD; then the other parts add theirs.
#include "content/StageScene.h"

#include "content/DialogueTable.h"
#include "content/GhostRig.h"
#include "content/SoundSetup.h"
#include "content/StageContext.h"
#include "content/StageHud.h"
#include "content/StageLooks.h"
#include "content/WorldLayout.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/run/GameManager.h"
#include "game/run/Tag.h"
#include "game/extras/HandedLayout.h"
#include "game/extras/RunMode.h"
#include "game/run/LevelSystem.h"
#include "game/screen/SD_scripts.h"
#include "game/run/Stages.h"

namespace content {

namespace {

namespace L = layout;

void buildFloor(eng::Engine& e, StageContext& ctx, const StagePalette& pal) {
    eng::GameObject& floor = e.createObject("Floor");
    game::setTag(floor, game::Tag::Ground);
    ctx.floor = &floor;
    for (int i = 0; i < 2; ++i) {
        float left = kFloorPieces[i][0], right = kFloorPieces[i][1];
        eng::GameObject& piece = e.createObject(i == 0 ? "FloorLeft" : "FloorRight", &floor);
        game::setTag(piece, game::Tag::Ground);
        piece.setPosition({(left + right) * 0.5f, L::kFloorCentreY, 0});
        auto& box = piece.addComponent<eng::BoxCollider2D>();
        box.size = {right - left, L::kFloorThickness};
        auto& band = piece.addComponent<eng::SpriteRenderer>();
        band.sprite.size = {right - left, L::kFloorThickness};
        band.color = pal.floor;
        band.sortOrder = L::kSortFloor;
        // The lit top edge, drawn over the band.
        eng::GameObject& edge = e.createObject("Edge", &piece);
        edge.setLocalPosition({0, L::kFloorThickness * 0.5f - kFloorEdge * 0.5f, 0});
        auto& er = edge.addComponent<eng::SpriteRenderer>();
        er.sprite.size = {right - left, kFloorEdge};
        er.color = pal.floorTop;
        er.sortOrder = L::kSortFloor + 1;
    }
    // Below the floor the view still shows about a unit of ground: fill it so the world
    // has no bottom edge floating in the sky.
    eng::GameObject& under = e.createObject("Underground", &floor);
    under.setPosition({0, L::kFloorCentreY - L::kFloorThickness * 0.5f - 1.0f, 0});
    auto& ur = under.addComponent<eng::SpriteRenderer>();
    ur.sprite.size = {L::kFloorRight - L::kFloorLeft, 2.0f};
    ur.color = {pal.floor.r * 0.6f, pal.floor.g * 0.6f, pal.floor.b * 0.6f, 1.0f};
    ur.sortOrder = L::kSortFloor - 1;
}

}  // namespace

void buildStageScene(eng::Engine& e, int sceneIndex) {
    StageContext ctx{e};
    ctx.sceneIndex = sceneIndex;
    const StagePalette& pal = stagePalette(sceneIndex);

    createKeptServices(e);
    ctx.camera = &createMainCamera(e, pal.skyTop);

    ctx.world = &e.createObject("World");

    // The background surface: its material's texture changes at the level-ups.
    eng::GameObject& bg = e.createObject("Background", ctx.world);
    bg.setPosition({L::kCameraPosition.x, L::kCameraPosition.y, 0});
    auto& bgr = bg.addComponent<eng::SpriteRenderer>();
    bgr.sprite.size = {kBackdropWidth, kBackdropHeight};
    bgr.color = eng::Color::white();
    bgr.sortOrder = L::kSortBackground;
    bgr.useMaterial = true;
    ctx.background = &bg;

    buildFloor(e, ctx, pal);

    // The run manager and the level system.
    eng::GameObject& gmObj = e.createObject("GameManager");
    auto& gm = gmObj.addComponent<game::GameManager>();
    gm.dialogTexts = &content::dialogueTable();
    ctx.gameManager = &gm;

    eng::GameObject& lsObj = e.createObject("LevelSystem");
    auto& ls = lsObj.addComponent<game::LevelSystem>();
    ls.bg = &bg;
    if (sceneIndex == game::kRandomStage) {
        ls.randomTex = randomStageTextures();
        ls.levelTextures = {ls.randomTex[0], ls.randomTex[1], ls.randomTex[2]};
        bgr.material.mainTexture = ls.randomTex[0];
    } else {
        // A practice run's start skips to its level's look: that one is painted here, so
        // that its first frame paints nothing.
        const game::RunMode& mode = game::RunMode::current();
        ls.levelTextures = stageLevelTextures(sceneIndex, mode.practice() ? game::LevelSystem::lookAtLevel(mode.practiceLevel) : 0);
        bgr.material.mainTexture = ls.levelTextures[0];
    }
    ls.prepareLook = prepareLook;
    ls.showLook = showLook;
    ls.dropLook = dropLook;
    ctx.levelSystem = &ls;

    // The fade overlay over the whole view; the fades animate only its alpha.
    eng::GameObject& fade = e.createObject("FadeInOut", ctx.world);
    fade.setPosition({L::kCameraPosition.x, L::kCameraPosition.y, 0});
    auto& fr = fade.addComponent<eng::SpriteRenderer>();
    fr.sprite.size = {kBackdropWidth, kBackdropHeight};
    fr.color = {0.02f, 0.02f, 0.05f, 0.0f};
    fr.sortOrder = L::kSortFade;
    ls.fadeInOut = &fr;

    ctx.canvas = &ui::canvas(e, "HUD", 10);
    buildStageHud(ctx);

    buildPlayerRig(ctx);
    buildBestRunGhost(ctx);
    // The left-handed setting mirrors the play buttons wherever the rig placed them.
    if (eng::GameObject* layer = ctx.controlsLayer ? ctx.controlsLayer : ctx.canvas) {
        auto& handed = layer->addComponent<game::HandedLayout>();
        const char* names[2] = {"JumpButton", "DashButton"};
        for (size_t i = 0; i < 2; ++i)
            if (eng::GameObject* b = layer->findChild(names[i])) handed.buttons[i] = b->getComponent<eng::UiRect>();
    }
    buildObstacleRig(ctx);
    buildStageAppearance(ctx);
    buildStageFeedback(ctx);
    buildStageLife(ctx);
}

}  // namespace content
