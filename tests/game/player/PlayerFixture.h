// A small stage for the player tests: the kept services, run manager, level system, HUD,
// a solid floor and the real player rig; plus helpers to step frames and to put tagged
// colliders where the figure is.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/ObstacleTuning.h"
#include "content/PlayerTuning.h"
#include "content/SoundSetup.h"
#include "content/StageContext.h"
#include "content/StageHud.h"
#include "content/WorldLayout.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Sprite.h"
#include "game/player/CircleM.h"
#include "game/save/DataManager.h"
#include "game/look/DrawPooling.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/sound/SoundManger.h"
#include "game/player/SquareM.h"
#include "game/player/SwitchModel.h"
#include "game/player/TriangleM.h"
#include "support/TempDataDir.h"

namespace player_test {

inline constexpr float kDt = 1.0f / 60.0f;

using test_support::readFile;

// One stage scene (index 1) with the real rig; `progress` is the save's unlock level.
class PlayerStage : public ::testing::Test {
protected:
    void load(int progress = 1) {
        e.registerScene(1, "Stage1", [](eng::Engine& en) {
            content::createSaveStore(en);
            content::createSoundManager(en);
            content::StageContext ctx{en};
            auto& gmObj = en.createObject("GameManager");
            ctx.gameManager = &gmObj.addComponent<game::GameManager>();
            auto& lsObj = en.createObject("LevelSystem");
            ctx.levelSystem = &lsObj.addComponent<game::LevelSystem>();
            auto& bg = en.createObject("Background");
            bg.addComponent<eng::SpriteRenderer>().useMaterial = true;
            ctx.levelSystem->bg = &bg;
            auto& fade = en.createObject("Fade");
            ctx.levelSystem->fadeInOut = &fade.addComponent<eng::SpriteRenderer>();
            ctx.canvas = &content::ui::canvas(en, "HUD", 10);
            content::buildStageHud(ctx);
            auto& floor = en.createObject("Floor");
            floor.tag = "Ground";
            floor.setPosition({0.0f, content::layout::kFloorCentreY, 0.0f});
            auto& box = floor.addComponent<eng::BoxCollider2D>();
            box.size = {28.0f, content::layout::kFloorThickness};
            ctx.floor = &floor;
            content::buildPlayerRig(ctx);
        });
        e.loadScene(1);
        e.applyPendingLoad();
        game::DataManager::instance->saveData.gameProgress = progress;
        gm = game::GameManager::instance.get();
        sw = e.findComponent<game::SwitchModel>();
        circle = e.findComponent<game::CircleM>();
        triangle = e.findComponent<game::TriangleM>();
        square = e.findComponent<game::SquareM>();
        pool = e.findComponent<game::DrawPooling>();
        ASSERT_TRUE(gm && sw && circle && triangle && square && pool);
    }
    // Loads and waits until the circle has dropped in and stands on the floor.
    void loadAndLand(int progress = 1) {
        load(progress);
        eng::GameObject* loading = e.find("LoadingUi");
        ASSERT_TRUE(loading);
        for (int i = 0; i < 120 && loading->activeSelf(); ++i) step();
        ASSERT_FALSE(loading->activeSelf());
        for (int i = 0; i < 240 && !circle->isGround; ++i) step();
        ASSERT_TRUE(circle->isGround);
        for (int i = 0; i < 10; ++i) step();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) e.frame(kDt);
    }
    void seconds(float s) { step(static_cast<int>(s / kDt + 0.5f)); }
    bool press(const char* control) { return e.controls().press(control); }
    game::PlayerController* active() {
        for (game::PlayerController* p : {static_cast<game::PlayerController*>(circle),
                                          static_cast<game::PlayerController*>(triangle),
                                          static_cast<game::PlayerController*>(square)})
            if (p->gameObject().activeInHierarchy()) return p;
        return nullptr;
    }
    // A tagged collider centred on the figure; it touches at the next physics step.
    eng::GameObject& touch(const std::string& tag, bool trigger, eng::Vec2 offset = {}) {
        eng::GameObject& o = e.createObject(tag + "Thing");
        o.tag = tag;
        eng::Vec3 p = active()->gameObject().position();
        o.setPosition({p.x + offset.x, p.y + offset.y, 0.0f});
        auto& c = o.addComponent<eng::BoxCollider2D>();
        c.size = {1.0f, 1.5f};
        c.isTrigger = trigger;
        return o;
    }
    // The floor taken away from under the whole field, with the deadly pit bottom below (as
    // a stage has it under the hole trap's slot).
    void openPit() {
        namespace O = content::obstacles;
        e.find("Floor")->setActive(false);
        eng::GameObject& bottom = e.createObject("PitFloor");
        bottom.tag = "Die";
        bottom.setPosition({0.0f, O::kPitFloorY, 0.0f});
        bottom.addComponent<eng::BoxCollider2D>().size = {O::kPitFloorWidth, O::kPitFloorHeight};
    }
    // The stage's open hole trap: the floor split at the slot, the pit bottom, and the hole
    // zone over the slot, built to the obstacle rig's measurements. With `covered` the floor
    // segment still fills the slot, as in the moment the trap opens.
    void openHoleTrap(bool covered = false) {
        namespace L = content::layout;
        namespace O = content::obstacles;
        openPit();
        auto floorPiece = [&](const char* name, float left, float right) {
            eng::GameObject& piece = e.createObject(name);
            piece.tag = "Ground";
            piece.setPosition({(left + right) * 0.5f, L::kFloorCentreY, 0.0f});
            piece.addComponent<eng::BoxCollider2D>().size = {right - left, L::kFloorThickness};
        };
        floorPiece("FloorLeft", L::kFloorLeft, L::kHoleSegmentLeft);
        floorPiece("FloorRight", L::kHoleSegmentRight, L::kFloorRight);
        if (covered) floorPiece("HoleFloor", L::kHoleSegmentLeft, L::kHoleSegmentRight);
        eng::GameObject& zone = e.createObject("Hole");
        zone.tag = "Hole";
        zone.setPosition({O::kSegmentCentreX, (O::kHoleBottom + O::kHoleTop) * 0.5f, 0.0f});
        auto& box = zone.addComponent<eng::BoxCollider2D>();
        box.size = {O::kSegmentWidth - 2.0f * O::kHoleInset, O::kHoleTop - O::kHoleBottom};
        box.isTrigger = true;
        step(3);  // the figure stands on the new floor
    }
    // Steps until the figure stands exactly on `point`; the number of frames it took, or
    // -1 when it has not got there within `limit` frames.
    int stepUntilAt(const game::PlayerController& pc, eng::Vec3 point, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            step();
            if (eng::reached(pc.gameObject().position(), point)) return i;
        }
        return -1;
    }
    // Jumps and waits for the landing.
    void jumpAndLand(game::PlayerController& pc) {
        ASSERT_TRUE(pc.isGround);
        press("jump");
        for (int i = 0; i < 5; ++i) step();
        for (int i = 0; i < 240 && !pc.isGround; ++i) step();
        ASSERT_TRUE(pc.isGround);
        step(3);
    }

    test_support::TempDataDir dir{"polyrun-player"};
    eng::Engine e;
    game::GameManager* gm = nullptr;
    game::SwitchModel* sw = nullptr;
    game::CircleM* circle = nullptr;
    game::TriangleM* triangle = nullptr;
    game::SquareM* square = nullptr;
    game::DrawPooling* pool = nullptr;
};

}  // namespace player_test
