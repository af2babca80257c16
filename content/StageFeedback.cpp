// The stage's feedback layer: the caption under the score, the smash popup, the hit
// flash over the figure, the dash gauge's name and its one-time hint, and RunFeedback,
// which drives them from the run's state; the run's vibrations and the clear shapes; on
// the first stage, the first-run guide.
#include "content/DialogueTable.h"
#include "content/PlayerTuning.h"
#include "content/StageContext.h"
#include "content/StageHud.h"
#include "content/TouchLayout.h"
#include "content/WorldLayout.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "content/GuideWording.h"
#include "content/HapticTuning.h"
#include "game/extras/ClearShapes.h"
#include "game/extras/HapticCues.h"
#include "game/extras/FirstRunGuide.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/extras/RunFeedback.h"
#include "game/screen/SD_scripts.h"

namespace content {

using player::kCornerMargin;
using player::kPlayButtonHeight;
using player::kHitFlashSize;

void buildStageFeedback(StageContext& stage) {
    eng::Engine& e = stage.engine;
    eng::GameObject* canvas = stage.canvas;
    game::GameManager* gm = stage.gameManager;
    if (!canvas || !gm) return;

    eng::GameObject& host = e.createObject("RunFeedback");
    auto& fb = host.addComponent<game::RunFeedback>();
    fb.levels = stage.levelSystem;
    fb.canvas = canvas->getComponent<eng::Canvas>();
    if (stage.camera) fb.camera = stage.camera->getComponent<eng::Camera>();

    // The caption: under the score, above every part of the first stage's lane.
    // Under the pause and game-over panels, which cover it while they are open.
    eng::GameObject* underPanels = stage.controlsLayer ? stage.controlsLayer : canvas;
    eng::GameObject& box = ui::panel(e, underPanels, "CaptionBox", {0.5f, 1.0f}, {0, -195}, {780, 64}, style::kIconButton,
                                     false);
    fb.caption = &ui::label(e, &box, "Caption", {0.5f, 0.5f}, {0, 0}, {760, 60}, "", 34, style::kText,
                            eng::TextAlign::Center, true);
    fb.captionBox = &box;

    // The dash gauge under the hearts: its name; and once a run what fills it, over the dash
    // button, left of the figure and so out of the lane.
    // All of it under the panels, and under the loading screen, which hides the HUD until
    // the stage shows.
    eng::GameObject& name = ui::panel(e, underPanels, "DashGaugeName", {0, 1}, {kDashNameLeft, -kDashRowCentre},
                                      {kDashNameWidth, kDashNameHeight}, style::kIconButton, false);
    name.getComponent<eng::UiRect>()->pivot = {0, 0.5f};
    ui::label(e, &name, "Text", {0.5f, 0.5f}, {0, 0}, {110, 40}, "DASH", 30, style::kText, eng::TextAlign::Center, true);
    eng::GameObject& hint = ui::panel(e, underPanels, "DashGaugeHint", {0, 0},
                                      {kCornerMargin, kCornerMargin + kPlayButtonHeight + 14}, {290, 88}, style::kIconButton, false);
    hint.getComponent<eng::UiRect>()->pivot = {0, 0};
    constexpr float kHintTextSize = 28.0f;
    ui::growsWithText(hint, kHintTextSize);
    eng::UiLabel& hintText = ui::label(e, &hint, "Text", {0.5f, 0.5f}, {0, 0}, {272, 84}, "Jumps refill the dash gauge",
                                       kHintTextSize, style::kText, eng::TextAlign::Center, true);
    ui::growsWithText(hintText.gameObject(), kHintTextSize);
    fb.gaugeHint = &hint;
    if (auto* fit = underPanels->getComponent<TouchControlsFit>()) fit->aboveDash = hint.getComponent<eng::UiRect>();

    // The smash popup rides above the figure (RunFeedback places it).
    fb.popup = &ui::label(e, underPanels, "SmashPopup", {0, 0}, {0, 0}, {220, 80}, "+30", 60, style::kGold,
                          eng::TextAlign::Center, true);

    // The hit flash: a red disc over the figure that fades out.
    eng::GameObject& flash = e.createObject("HitFlash", stage.world);
    auto& fr = flash.addComponent<eng::SpriteRenderer>();
    fr.sprite.kind = eng::ShapeKind::Circle;
    fr.sprite.size = {kHitFlashSize, kHitFlashSize};
    fr.color = {1.0f, 0.18f, 0.22f, 0.0f};
    fr.sortOrder = layout::kSortPlayer + 4;
    fb.flash = &fr;

    for (size_t i = 0; i < 3; ++i) {
        if (eng::SpriteRenderer* body = gm->shapes[i].get()) fb.looks[i] = &body->gameObject();
    }
    for (game::PlayerController* p : e.findComponents<game::PlayerController>())
        if (p->modelIndex >= 0 && p->modelIndex < 3) fb.figures[static_cast<size_t>(p->modelIndex)] = p;

    auto& cues = host.addComponent<game::HapticCues>();
    cues.figures = fb.figures;
    using game::HapticCue;
    const std::pair<HapticCue, const eng::Vibration*> patterns[] = {
        {HapticCue::Hit, content::haptics::kHit},         {HapticCue::Smash, content::haptics::kSmash},
        {HapticCue::SuperDash, content::haptics::kSuperDash}, {HapticCue::Heart, content::haptics::kHeart},
        {HapticCue::Quake, content::haptics::kQuake}};
    for (const auto& [cue, pair] : patterns) cues.patterns[static_cast<size_t>(cue)] = {pair[0], pair[1]};
    cues.quakePulseSeconds = content::haptics::kQuakePulseSeconds;

    // Clear shapes: over the parts and pickups, under the figure; the dimming over the sky
    // and land, under the floor.
    auto& clear = host.addComponent<game::ClearShapes>();
    clear.order = layout::kSortPickup + 1;
    clear.backdropOrder = layout::kSortLand + 1;
    for (size_t i = 0; i < 3; ++i) clear.figures[i] = gm->shapes[i];

    if (stage.sceneIndex != 1) return;
    // The guide's lines sit under the caption, above everything the first stage sends along
    // its lane (its tallest part reaches y 1.1, a pickup y 2.1), and wrap on narrow screens.
    // Under the pause and game-over panels, which cover it while they are open.
    eng::GameObject* under = stage.controlsLayer ? stage.controlsLayer : canvas;
    eng::GameObject& guideBox = ui::panel(e, under, "GuideBox", {0.5f, 1.0f}, {0, -292}, {0, 112}, style::kPanel, false);
    auto* r = guideBox.getComponent<eng::UiRect>();
    r->anchorMin = {kGuideSideMargin, 1.0f};
    r->anchorMax = {1.0f - kGuideSideMargin, 1.0f};
    auto& guide = e.createObject("FirstRunGuide").addComponent<game::FirstRunGuide>();
    guide.line = &ui::label(e, &guideBox, "GuideLine", {0.5f, 0.5f}, {0, 0}, {0, 104}, "", 36, style::kText,
                            eng::TextAlign::Center, true);
    guide.line->balanced = true;
    auto* lr = guide.line->gameObject().getComponent<eng::UiRect>();
    lr->anchorMin = {0.0f, 0.5f};
    lr->anchorMax = {1.0f, 0.5f};
    lr->size = {-40, 104};
    guide.box = &guideBox;
    if (HudFit* fit = canvas->getComponent<HudFit>()) fit->guide = r;
    guide.under = box.getComponent<eng::UiRect>();
    guide.dialog = &content::dialogueTable();
    guide.spawner = e.findComponent<game::ObstacleManager>();
    guide.figures = fb.figures;
    guide.wording = guideWording;
}

}  // namespace content
