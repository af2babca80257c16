// Building the main menu.
#include "content/MenuScene.h"

#include <algorithm>

#include <memory>
#include <string>

#include "content/BackControl.h"
#include "content/MenuContext.h"
#include "content/SaveTroubleSetup.h"
#include "content/SettingsPanel.h"
#include "content/SoundSetup.h"
#include "content/StageLooks.h"
#include "content/Widgets.h"
#include "content/WorldLayout.h"
#include "engine/render/Sprite.h"
#include "game/extras/ChallengeEntry.h"
#include "game/extras/RunMode.h"
#include "game/run/_SceneManage.h"
#include "game/run/Stages.h"

namespace content {

namespace {

// Stage buttons: two rows in the lower middle of the screen.
constexpr eng::Vec2 kStageButtonSize{300, 132};
constexpr float kStageRowY[2] = {345.0f, 180.0f};
constexpr float kStageSpacing = 340.0f;
const char* const kStageLabels[game::kStageCount] = {"Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5", "Stage 6", "Random"};

}  // namespace

void buildMenuScene(eng::Engine& e) {
    createKeptServices(e);
    eng::GameObject& cam = createMainCamera(e, stagePalette(0).skyTop);

    // A quiet backdrop behind the menu: the meadow at dusk.
    eng::GameObject& bg = e.createObject("Background");
    bg.setPosition({layout::kCameraPosition.x, layout::kCameraPosition.y, 0});
    auto& br = bg.addComponent<eng::SpriteRenderer>();
    br.sprite.size = {20.4f, 11.6f};
    br.sortOrder = layout::kSortBackground;
    br.useMaterial = true;
    br.material.mainTexture = stageLevelTextures(1, 1)[1];
    eng::GameObject& land = e.createObject("Land");
    land.setPosition(bg.position());
    auto& lr = land.addComponent<eng::SpriteRenderer>();
    lr.sprite.size = br.sprite.size;
    lr.sortOrder = layout::kSortLand;
    lr.useMaterial = true;
    lr.material.mainTexture = landLayerOf(br.material.mainTexture);

    eng::GameObject& canvas = ui::canvas(e, "MenuCanvas", 10);
    auto& menu = canvas.addComponent<game::_SceneManage>();
    eng::Ref<game::_SceneManage> m = &menu;

    MenuContext ctx{e};
    ctx.camera = &cam;
    ctx.canvas = &canvas;

    ui::label(e, &canvas, "ChooseStage", {0.5f, 0}, {0, 470}, {620, 70}, "Choose a stage", style::kLabelSize,
              style::kText, eng::TextAlign::Center, true);
    for (int i = 0; i < game::kStageCount; ++i) {
        int row = i < 4 ? 0 : 1;
        int inRow = row == 0 ? 4 : 3;
        int col = row == 0 ? i : i - 4;
        float x = (static_cast<float>(col) - (inRow - 1) * 0.5f) * kStageSpacing;
        int stage = i + 1;
        std::function<void()> load;
        switch (stage) {
            case 1: load = [m] { if (m) m->LoadStage1(); }; break;
            case 2: load = [m] { if (m) m->LoadStage2(); }; break;
            case 3: load = [m] { if (m) m->LoadStage3(); }; break;
            case 4: load = [m] { if (m) m->LoadStage4(); }; break;
            default: load = [m, stage] { if (m) m->LoadStage(stage); }; break;
        }
        eng::UiButton& b = ui::button(e, &canvas, "Stage" + std::to_string(stage) + "Button", {0.5f, 0},
                                      {x, kStageRowY[row]}, kStageButtonSize, "stage" + std::to_string(stage),
                                      kStageLabels[i], std::move(load), stage == game::kRandomStage ? style::kButtonGo : style::kButton);
        ctx.stageButtons[static_cast<size_t>(i)] = &b.gameObject();
    }

    // Top-left corner: the settings, as wide as the column under it; the panel itself is
    // built last, over everything.
    constexpr eng::Vec2 kColumnButton{280, 120};
    constexpr float kColumnX = kIconMargin + kColumnButton.x * 0.5f;
    auto settingsPanel = std::make_shared<eng::Ref<eng::GameObject>>();
    ui::button(e, &canvas, "SettingsButton", {0, 1}, {kColumnX, -(kIconMargin + kIconButtonSize * 0.5f)},
               {kColumnButton.x, kIconButtonSize}, "settings", "Settings", [settingsPanel] {
        if (*settingsPanel) (*settingsPanel)->setActive(true);
    }, style::kButtonAlt);

    // Under the settings: the day's run, open to every player whatever they have unlocked.
    // The date is read at the press: a run that goes on past midnight stays on its day.
    // A column under the settings, a little lower than the icon row so that the two fit
    // above the colours entry on every landscape screen (a 4:3 one puts it under them).
    constexpr float kDailyY = -(kIconMargin * 2 + kIconButtonSize + kColumnButton.y * 0.5f);
    ui::button(e, &canvas, "DailyButton", {0, 1}, {kColumnX, kDailyY},
               kColumnButton, "daily", "Daily run", [m] {
        if (!m) return;
        game::RunMode::startDaily(game::UtcClock::today());
        m->LoadStage(game::kRandomStage);
    }, style::kButtonGo, style::kSmallSize + 4.0f);

    // A friend's challenge: a code or a shared replay (the clipboard on the desktop, the
    // page's own question on the web). What went wrong is said beside it.
    auto& entry = canvas.addComponent<game::ChallengeEntry>();
    eng::Ref<game::ChallengeEntry> entryRef = &entry;
    // A finger-sized Daily run button on a small, dense screen is taller: the next one
    // stands below it all the same.
    const float dailyHeight = std::max(kColumnButton.y, cssUnits(kTargetCss));
    ui::button(e, &canvas, "ChallengeButton", {0, 1},
               {kColumnX, kDailyY - (kColumnButton.y + dailyHeight) * 0.5f - kIconMargin},
               kColumnButton, "challenge", "Challenge",
               [entryRef] {
        if (entryRef) entryRef->Open();
    }, style::kButtonAlt, style::kSmallSize + 4.0f);
    eng::UiLabel& said = ui::label(e, &canvas, "ChallengeMessage", {0.5f, 0}, {0, 60}, {1400, 90}, "", style::kSmallSize,
                                   style::kGold);
    said.gameObject().setActive(false);
    entry.message = &said;

    // Top-right corner: quit, then the two mute switches.
    constexpr float kQuitWidth = 180.0f;
    constexpr float kRowY = -(kIconMargin + kIconButtonSize * 0.5f);
    const float musicX = -(kIconMargin + kQuitWidth + kIconGap + kIconButtonSize * 0.5f);
    const float effectsX = musicX - kIconButtonSize - kIconGap;
    ui::button(e, &canvas, "QuitButton", {1, 1}, {-(kIconMargin + kQuitWidth * 0.5f), kRowY},
               {kQuitWidth, kIconButtonSize}, "quit", "Quit", [m] {
        if (m) m->QuitGame();
    }, style::kButtonAlt);
    menu.SoundButtons = ui::muteRow(
        e, &canvas, {1, 1}, {musicX, kRowY}, {effectsX, kRowY},
        [m] {
            if (!m) return;
            m->_MBgmOnOff();
            m->_SoundCheck();
        },
        [m] {
            if (!m) return;
            m->_MEffectOnOff();
            m->_SoundCheck();
        });

    // Along the bottom edge, under everything the menu offers: said once, where the
    // player chooses a stage, when nothing they win would be kept.
    buildSaveTroubleNotice(e, &canvas, {0.5f, 0}, {0, 36});

    const MenuRecordEntries records = buildMenuRecordEntries(ctx);
    buildMenuExtras(ctx);
    buildMenuRecordPanels(ctx, records);
    *settingsPanel = &buildSettingsPanel(e, &canvas);
    addMenuBackControl(e, canvas);
}

}  // namespace content
