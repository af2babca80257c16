// The main menu's own parts over the spine's base: the title shot, the locks and the
// unlock display, colour customisation, the ranking board, the progress reset with its
// confirmation, the dialogue line, developer controls and screen fitting.
#include <memory>
#include <utility>
#include <string>

#include "content/DevOptions.h"
#include "content/DialogueTable.h"
#include "content/MenuColourPanel.h"
#include "content/MenuContext.h"
#include "content/MenuScreenFit.h"
#include "content/MenuWidgets.h"
#include "content/Widgets.h"
#include "content/WorldLayout.h"
#include "engine/core/Controls.h"
#include "engine/render/Sprite.h"
#include "game/extras/Replay.h"
#include "game/save/DataManager.h"
#include "game/screen/DialongManager.h"
#include "game/look/MovieShot.h"
#include "game/save/ProgressManager.h"
#include "game/screen/RankingBoard.h"
#include "game/screen/SD_scripts.h"

namespace content {

namespace {

using menu::kBottomCentre;
using menu::kLineStage2;

// Title band (top third) and the right group, in reference canvas units. Everything
// stays within 700 of the centre, so a 4:3 screen (1440 canvas units wide at the full
// reference height) still shows every control.
constexpr eng::Vec2 kTitleRest{0, 835};
constexpr eng::Vec2 kTitleSize{760, 170};
constexpr eng::Vec2 kCaptionPos{0, 715};
constexpr eng::Vec3 kTitleShotStart{0.0f, 1.5f, -10.0f};  // glides 2.5 units: 5 s to rest
constexpr float kRankingX = 360.0f;
constexpr float kResetX = 600.0f;
constexpr float kRightRowY = 590.0f;
constexpr eng::Vec2 kDialogPos{0, 60};
// The ranking button is not blue: blue marks a stage that can be played.
constexpr eng::Color kRankingColour{0.50f, 0.30f, 0.78f, 1.0f};

const char* const kRankNames[game::kStageCount] = {"Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5", "Stage 6", "Random"};

menu::TitleFollower& buildTitle(MenuContext& m) {
    eng::Engine& e = m.engine;
    eng::UiLabel& title = ui::label(e, m.canvas, "Title", kBottomCentre, kTitleRest, kTitleSize, "Polyrun", 140,
                                    style::kText, eng::TextAlign::Center, true);
    eng::UiLabel& caption = ui::label(e, m.canvas, "Caption", kBottomCentre, kCaptionPos, {900, 70},
                                      "Three shapes, one endless run", 44, style::kGold);

    eng::GameObject& shot = e.createObject("TitleShot");
    shot.setPosition(kTitleShotStart);
    auto& ms = shot.addComponent<game::MovieShot>();
    ms.text = &caption;
    ms.isMoving = true;  // the caption fades in once, at the start

    auto& follow = shot.addComponent<menu::TitleFollower>();
    follow.shot = &shot;
    follow.title = title.gameObject().getComponent<eng::UiRect>();
    follow.restPosition = kTitleRest;
    follow.restPoint = game::MovieShot::kTarget;
    const eng::Camera* cam = m.camera ? m.camera->getComponent<eng::Camera>() : nullptr;
    follow.canvasPerWorld = 540.0f / (cam ? cam->halfHeight : layout::kCameraHalfHeight);
    return follow;
}

// The line itself is made last, so that it shows over the open panels too.
void buildDialogueLine(MenuContext& m, game::DialongManager& dm) {
    eng::Engine& e = m.engine;
    eng::GameObject& line = ui::rect(e, m.canvas, "DialogLine", kBottomCentre, kDialogPos, {1400, 90});
    auto& back = line.addComponent<eng::UiImage>();
    back.color = style::kPanel;
    back.shape.kind = eng::ShapeKind::RoundedRect;
    back.shape.cornerRadius = 0.4f;
    auto& label = line.addComponent<eng::UiLabel>();
    label.fontSize = style::kSmallSize;
    label.setColor(style::kText);
    line.setActive(false);
    dm.dialogText = &label;
}

// A panel made after the button that opens it: the button reaches it through this.
using PanelSlot = std::shared_ptr<eng::Ref<eng::GameObject>>;

std::function<void()> opener(const PanelSlot& slot) {
    return [slot] {
        if (*slot) (*slot)->setActive(true);
    };
}

void buildRanking(MenuContext& m, const PanelSlot& slot) {
    eng::Engine& e = m.engine;
    eng::GameObject& back = ui::backdrop(e, m.canvas, "RankingPanel");
    eng::GameObject& panel = ui::panel(e, &back, "Panel", {0.5f, 0.5f}, {0, 0}, {860, 900});
    ui::label(e, &panel, "Title", {0.5f, 1}, {0, -70}, {700, 80}, "Best scores", style::kLabelSize, style::kGold,
              eng::TextAlign::Center, true);
    auto& board = panel.addComponent<game::RankingBoard>();
    for (int i = 0; i < game::kStageCount; ++i) {
        const float y = -170.0f - 82.0f * i;
        ui::label(e, &panel, std::string("Name") + std::to_string(i), {0.5f, 1}, {-170, y}, {360, 70}, kRankNames[i],
                  style::kButtonTextSize, style::kTextSoft, eng::TextAlign::Left);
        board.rankText[static_cast<size_t>(i)] =
            &ui::label(e, &panel, std::string("Score") + std::to_string(i), {0.5f, 1}, {190, y}, {300, 70}, " -- ",
                       style::kButtonTextSize, style::kText, eng::TextAlign::Right, true);
    }
    eng::Ref<eng::GameObject> ref = &back;
    auto close = [ref] {
        if (ref) ref->setActive(false);
    };
    ui::button(e, &panel, "Close", {0.5f, 0}, {0, 70}, {260, 90}, "ranking-close", "Close", close, style::kButtonAlt);
    e.controls().add("cancel", &back, close);
    back.setActive(false);  // the board fills itself each time it is shown
    *slot = &back;
}

void buildReset(MenuContext& m, const PanelSlot& slot) {
    eng::Engine& e = m.engine;
    eng::GameObject& back = ui::backdrop(e, m.canvas, "ResetConfirm");
    eng::GameObject& panel = ui::panel(e, &back, "Panel", {0.5f, 0.5f}, {0, 0}, {1100, 520});
    ui::label(e, &panel, "Question", {0.5f, 0.5f}, {0, 150}, {1000, 80}, "Reset all progress?", style::kLabelSize,
              style::kText, eng::TextAlign::Center, true);
    ui::label(e, &panel, "Detail", {0.5f, 0.5f}, {0, 40}, {1000, 110},
              "Best scores, colours and everything unlocked go back to the start.", style::kSmallSize,
              style::kTextSoft);
    eng::Ref<eng::GameObject> ref = &back;
    ui::button(
        e, &panel, "Confirm", {0.5f, 0.5f}, {-180, -140}, {300, 100}, "confirm", "Reset",
        [ref] {
            if (ref) ref->setActive(false);
            if (!game::DataManager::instance) return;
            game::DataManager::instance->ResetData();
            game::removeBestReplays();  // else the old best runs come back as ghost and show
            // The unlock display is built when the menu starts: show the fresh record by
            // entering the menu anew.
            eng::Engine& en = game::DataManager::instance->engine();
            en.loadScene(en.activeSceneIndex());
        },
        style::kOff);
    ui::button(
        e, &panel, "Cancel", {0.5f, 0.5f}, {180, -140}, {300, 100}, "cancel", "Cancel",
        [ref] {
            if (ref) ref->setActive(false);
        },
        style::kButtonAlt);
    back.setActive(false);
    *slot = &back;
}

}  // namespace

void buildMenuExtras(MenuContext& m) {
    eng::Engine& e = m.engine;
    if (!m.canvas) return;

    menu::TitleFollower& follow = buildTitle(m);
    eng::GameObject& dialogHolder = e.createObject("DialongManager", m.canvas);
    auto& dialog = dialogHolder.addComponent<game::DialongManager>();
    dialog.dialogData = &content::dialogueTable();
    eng::Ref<game::DialongManager> dref = &dialog;
    auto explain = [dref](int line) {
        if (dref) dref->DialogSet(line);
    };

    // Stages 2..7 start locked: the lock picture stands in the button's place.
    std::array<eng::GameObject*, 7> locks{};
    for (size_t i = 1; i < m.stageButtons.size(); ++i) {
        eng::GameObject* b = m.stageButtons[i];
        if (!b) continue;
        const int stage = static_cast<int>(i) + 1;
        const int line = kLineStage2 + static_cast<int>(i) - 1;
        locks[i] = &menu::lockOver(e, *b, "stage" + std::to_string(stage),
                                   stage == 7 ? "Random" : "Stage " + std::to_string(stage),
                                   [explain, line] { explain(line); });
        b->setActive(false);
    }

    menu::ColourParts colours = menu::buildColourEntry(e, m.canvas, m.camera, explain);
    colours.entry->setActive(false);
    auto rankingPanel = std::make_shared<eng::Ref<eng::GameObject>>();
    auto resetPanel = std::make_shared<eng::Ref<eng::GameObject>>();
    ui::button(e, m.canvas, "RankingButton", kBottomCentre, {kRankingX, kRightRowY}, {240, 132}, "ranking",
               "Ranking", opener(rankingPanel), kRankingColour);
    ui::button(e, m.canvas, "ResetButton", kBottomCentre, {kResetX, kRightRowY}, {180, 132}, "reset",
               "Reset", opener(resetPanel), style::kButtonAlt);

    // The panels cover the menu: made after every control under them.
    menu::buildColourPanel(e, m.canvas, colours, explain);
    buildRanking(m, rankingPanel);
    buildReset(m, resetPanel);
    buildDialogueLine(m, dialog);

    // The unlock display opens what the saved level allows.
    eng::GameObject& pmObj = e.createObject("ProgressManager", m.canvas);
    auto& pm = pmObj.addComponent<game::ProgressManager>();
    pm.customLock = colours.entryLock;
    pm.custom = colours.entry;
    for (size_t i = 0; i < 3; ++i) {
        pm.mixColorLock[i] = colours.mixLocks[i];
        pm.mixColor[i] = colours.mixEntries[i];
    }
    using PM = game::ProgressManager;
    using Slot = eng::Ref<eng::GameObject> PM::*;
    // Lock and button of stages 2..7, by stage button index 1..6.
    static constexpr std::pair<Slot, Slot> kStageSlots[6] = {
        {&PM::st2Lock, &PM::st2}, {&PM::st3Lock, &PM::st3}, {&PM::st4Lock, &PM::st4},
        {&PM::st5Lock, &PM::st5}, {&PM::st6Lock, &PM::st6}, {&PM::RstLock, &PM::Rst},
    };
    for (size_t i = 0; i < 6; ++i) {
        pm.*kStageSlots[i].first = locks[i + 1];
        pm.*kStageSlots[i].second = m.stageButtons[i + 1];
    }
    pm.unlockAllAtStart = devOptions().unlockAll;
    eng::Ref<game::ProgressManager> pref = &pm;
    // Developer only (F8): there is no button for it.
    e.controls().add("unlock-all", &pmObj, [pref] {
        if (pref) pref->AllUnLock();
    });

    fitScreen(e, m.camera);
    // After the screen fitting: narrower than 4:3, the whole menu is scaled to fit.
    auto& fit = m.canvas->addComponent<menu::MenuFit>();
    fit.title = &follow;
    fit.titleHalfWidth = kTitleSize.x * 0.5f;
    // The music and effects switches go under the quit button, side by side from the
    // right edge, where the title would run under them.
    float narrowX = -(kIconMargin + kIconButtonSize * 0.5f);
    for (const char* name : {"MusicButton", "EffectsButton"}) {
        eng::GameObject* b = m.canvas->findChild(name);
        eng::UiRect* r = b ? b->getComponent<eng::UiRect>() : nullptr;
        if (!r) continue;
        fit.besideTitle.push_back({r, r->anchoredPosition, {narrowX, r->anchoredPosition.y - kIconButtonSize - kIconGap}});
        narrowX -= kIconButtonSize + kIconGap;
    }
}

}  // namespace content
