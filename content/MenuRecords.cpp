// The main menu's practice panel and statistics page, each behind a button in a lower
// corner of the screen.
#include <memory>
#include <string>

#include "content/MenuContext.h"
#include "content/Widgets.h"
#include "engine/core/Controls.h"
#include "game/extras/PracticeChooser.h"
#include "game/extras/StatsPage.h"

namespace content {

namespace {

// In the lower corners: narrow enough to stay clear of the last row of stage buttons on a
// 4:3 screen, where the corners come closest to it.
constexpr eng::Vec2 kEntrySize{210, 110};
constexpr float kEntryInset = kIconMargin + 105.0f;
constexpr float kEntryY = kIconMargin + 55.0f;
const char* const kStageNames[7] = {"Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5", "Stage 6", "Random"};

// Closes `back` from its Close button and from the back and cancel controls.
void closeWith(eng::Engine& e, eng::GameObject& back, eng::GameObject& panel, const std::string& control) {
    eng::Ref<eng::GameObject> ref = &back;
    auto close = [ref] {
        if (ref) ref->setActive(false);
    };
    ui::button(e, &panel, "Close", {0.5f, 0}, {0, 70}, {260, 90}, control, "Close", close, style::kButtonAlt);
    e.controls().add("cancel", &back, close);
    back.setActive(false);
}

eng::GameObject& buildPracticePanel(MenuContext& m) {
    eng::Engine& e = m.engine;
    eng::GameObject& back = ui::backdrop(e, m.canvas, "PracticePanel");
    eng::GameObject& panel = ui::panel(e, &back, "Panel", {0.5f, 0.5f}, {0, 0}, {1240, 1000});
    ui::label(e, &panel, "Title", {0.5f, 1}, {0, -60}, {1100, 80}, "Practice", style::kLabelSize, style::kGold,
              eng::TextAlign::Center, true);
    ui::label(e, &panel, "Detail", {0.5f, 1}, {0, -125}, {1180, 50},
              "Start at any level you have reached; scores and unlocks stay as they are.", 30, style::kTextSoft);
    auto& chooser = panel.addComponent<game::PracticeChooser>();
    eng::Ref<game::PracticeChooser> pick = &chooser;
    for (int stage = 1; stage <= 7; ++stage) {
        const size_t i = static_cast<size_t>(stage - 1);
        const float y = -215.0f - 92.0f * static_cast<float>(i);
        ui::rowCaption(e, &panel, "Name" + std::to_string(stage), {0.5f, 1}, {-560, y}, {300, 80}, kStageNames[i],
                       style::kButtonTextSize);
        for (int level = 1; level <= 5; ++level) {
            const float x = -120.0f + 140.0f * static_cast<float>(level - 1);
            eng::UiButton& b = ui::button(
                e, &panel, "Stage" + std::to_string(stage) + "Level" + std::to_string(level), {0.5f, 1}, {x, y},
                {120, 80}, "practice-" + std::to_string(stage) + "-" + std::to_string(level), std::to_string(level),
                [pick, stage, level] {
                    if (pick) pick->Practise(stage, level);
                },
                stage == 7 ? style::kButtonGo : style::kButton);
            chooser.levelButtons[i][static_cast<size_t>(level - 1)] = &b.gameObject();
        }
        chooser.notes[i] = &ui::label(e, &panel, "Note" + std::to_string(stage), {0.5f, 1}, {160, y}, {680, 80}, "",
                                      style::kSmallSize, style::kTextSoft);
    }
    closeWith(e, back, panel, "practice-close");
    return back;
}

eng::GameObject& buildStatsPage(MenuContext& m) {
    eng::Engine& e = m.engine;
    eng::GameObject& back = ui::backdrop(e, m.canvas, "StatsPage");
    eng::GameObject& panel = ui::panel(e, &back, "Panel", {0.5f, 0.5f}, {0, 0}, {1400, 1040});
    ui::label(e, &panel, "Title", {0.5f, 1}, {0, -55}, {1100, 80}, "Statistics", style::kLabelSize, style::kGold,
              eng::TextAlign::Center, true);
    auto& page = panel.addComponent<game::StatsPage>();
    page.partNames = {{"Weight", "spiked weight"}, {"RedStar", "red star"}, {"other", "other parts"}};
    // Column centres, and what each column shows.
    constexpr float kNameX = -640.0f;
    constexpr float kColumnX[game::StatsPage::kColumns] = {-250, -40, 130, 300, 520};
    constexpr float kColumnW[game::StatsPage::kColumns] = {220, 200, 140, 200, 260};
    const char* const kHeads[game::StatsPage::kColumns] = {"Runs / ended", "Since best", "Level", "Played",
                                                          "Hole \u00b7 heart \u00b7 part"};
    constexpr float kHeadY = -130.0f;
    for (int c = 0; c < game::StatsPage::kColumns; ++c)
        ui::label(e, &panel, std::string("Head") + std::to_string(c), {0.5f, 1}, {kColumnX[c], kHeadY},
                  {kColumnW[c], 50}, kHeads[c], 28, style::kTextSoft);
    for (int stage = 1; stage <= 7; ++stage) {
        const size_t i = static_cast<size_t>(stage - 1);
        const float y = -195.0f - 64.0f * static_cast<float>(i);
        ui::rowCaption(e, &panel, "Name" + std::to_string(stage), {0.5f, 1}, {kNameX, y}, {220, 60}, kStageNames[i],
                       style::kSmallSize);
        for (int c = 0; c < game::StatsPage::kColumns; ++c)
            page.cells[i][static_cast<size_t>(c)] =
                &ui::label(e, &panel, "S" + std::to_string(stage) + "C" + std::to_string(c), {0.5f, 1},
                           {kColumnX[c], y}, {kColumnW[c], 60}, "", style::kSmallSize, style::kText);
    }
    page.totals = &ui::label(e, &panel, "Totals", {0.5f, 1}, {0, -660}, {1320, 50}, "", 32, style::kText);
    page.parts = &ui::label(e, &panel, "Ends", {0.5f, 1}, {0, -715}, {1320, 50}, "", 32, style::kText);
    page.daily = &ui::label(e, &panel, "Daily", {0.5f, 1}, {0, -815}, {1320, 140}, "", 28, style::kTextSoft);
    closeWith(e, back, panel, "stats-close");
    return back;
}

std::function<void()> opens(eng::GameObject& panel) {
    eng::Ref<eng::GameObject> ref = &panel;
    return [ref] {
        if (ref) ref->setActive(true);
    };
}

}  // namespace

MenuRecordEntries buildMenuRecordEntries(MenuContext& m) {
    if (!m.canvas) return {};
    eng::Engine& e = m.engine;
    MenuRecordEntries entries;
    entries.stats = &ui::button(e, m.canvas, "StatsButton", {0, 0}, {kEntryInset, kEntryY}, kEntrySize, "stats",
                                "Statistics", [] {}, style::kButtonAlt, 34);
    entries.practice = &ui::button(e, m.canvas, "PracticeButton", {1, 0}, {-kEntryInset, kEntryY}, kEntrySize,
                                   "practice", "Practice", [] {}, style::kButtonAlt, 34);
    return entries;
}

void buildMenuRecordPanels(MenuContext& m, const MenuRecordEntries& entries) {
    if (!m.canvas || !entries.stats || !entries.practice) return;
    entries.practice->onPress = opens(buildPracticePanel(m));
    entries.stats->onPress = opens(buildStatsPage(m));
}

}  // namespace content
