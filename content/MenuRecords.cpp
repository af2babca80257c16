// The main menu's practice panel and statistics page, each behind a button in a lower
// corner of the screen.
#include <algorithm>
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
// kIconMargin plus half of kEntrySize's 210 width, and below it plus half of its 110 height:
// positions name a button's centre, so its outer edges stand exactly kIconMargin from the screen's
// edges. Change these with kEntrySize.
constexpr float kEntryInset = kIconMargin + 105.0f;
constexpr float kEntryY = kIconMargin + 55.0f;
// Indexed by stage number minus one, so stage 7 reads "Random".
const char* const kStageNames[7] = {"Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5", "Stage 6", "Random"};

// Closes `back` from its Close button and from the back and cancel controls.
void closeWith(eng::Engine& e, eng::GameObject& back, eng::GameObject& panel, const std::string& control) {
    // The handler is held by both the button and the control, so it keeps a Ref and tests it
    // before use instead of keeping a bare reference to the panel.
    eng::Ref<eng::GameObject> ref = &back;
    auto close = [ref] {
        if (ref) ref->setActive(false);
    };
    ui::button(e, &panel, "Close", {0.5f, 0}, {0, 70}, {260, 90}, control, "Close", close, style::kButtonAlt);
    // The control is registered with `back` as its owner, so it belongs to this panel and not to
    // the menu as a whole.
    e.controls().add("cancel", &back, close);
    // The panel is built visible and hidden here; from then on only the handler made by opens()
    // shows it.
    back.setActive(false);
}

// Where the practice panel's rows go: the level buttons keep a finger's size, so on a
// small, dense screen the seven rows do not fit one column and stand in two.
// A row's stage name, left of its level buttons.
constexpr float kPracticeCaptionWidth = 320.0f;
constexpr float kPracticeColumnGap = 60.0f;
// Sizes and positions in canvas units. Heights are measured from the panel's top edge, so
// firstRowY is negative and each further row subtracts rowPitch.
struct PracticeGrid {
    eng::Vec2 button;
    float rowPitch, levelPitch, firstRowY, columnWidth, panelWidth;
    int rowsPerColumn;
};

// With a floor of 80 or less, buttons are 120 x 80, rows 92 apart and the first at -215, so seven
// rows fit one column. With a floor of 120, buttons are 120 x 120, rows 132 apart and the first at
// -235; only five fit, so the grid takes two columns.
PracticeGrid planPracticeGrid(float canvasWidth) {
    constexpr float kPanelHeight = 1000.0f, kSide = 40.0f;
    PracticeGrid g;
    const float floor = cssUnits(kTargetCss);
    g.button = {std::max(120.0f, floor), std::max(80.0f, floor)};
    // At least 12 units stay between neighbouring buttons, down and across, however large the
    // floor makes them.
    g.rowPitch = std::max(92.0f, g.button.y + 12.0f);
    g.levelPitch = std::max(140.0f, g.button.x + 12.0f);
    // The first row stays clear of the detail line above it.
    g.firstRowY = -215.0f - std::max(0.0f, g.button.y * 0.5f - 40.0f);
    // The rows end above the Close button (70 up from the panel's bottom, as tall as the floor).
    const float closeTop = 70.0f + std::max(90.0f, floor) * 0.5f;
    // The lowest point a button may reach, 16 units above the Close button. With Close 90 tall,
    // closeTop is 115 and this is -869.
    const float lowest = -(kPanelHeight - closeTop - 16.0f);
    // One row, plus as many whole pitches as fit between the first row's bottom edge and the
    // lowest point: (-215 - 40 + 869) / 92 is 6.67, cut to 6, so 7 rows.
    const int fit = 1 + static_cast<int>((g.firstRowY - g.button.y * 0.5f - lowest) / g.rowPitch);
    // Either all seven stages stand in one column or they split four and three; a fit of 5 or 6
    // also gives the split, so that the columns stay nearly even.
    g.rowsPerColumn = fit >= 7 ? 7 : 4;
    const int columns = g.rowsPerColumn == 7 ? 1 : 2;
    g.columnWidth = kPracticeCaptionWidth + 5.0f * g.levelPitch;
    // The panel grows with its columns from a minimum of 1240, but the canvas width less both
    // margins has the last word. One column of 1020 plus the sides needs 1100, so the minimum
    // applies.
    g.panelWidth = std::min(canvasWidth - 2.0f * kIconMargin,
                            std::max(1240.0f, columns * g.columnWidth + (columns - 1) * kPracticeColumnGap + 2.0f * kSide));
    return g;
}

eng::GameObject& buildPracticePanel(MenuContext& m) {
    eng::Engine& e = m.engine;
    const eng::UiRect* root = m.canvas->getComponent<eng::UiRect>();
    // The plan needs the canvas's real width; a canvas without a rectangle is taken to be 1920
    // wide, the reference width.
    const PracticeGrid g = planPracticeGrid(root ? root->rect().w : 1920.0f);
    eng::GameObject& back = ui::backdrop(e, m.canvas, "PracticePanel");
    eng::GameObject& panel = ui::panel(e, &back, "Panel", {0.5f, 0.5f}, {0, 0}, {g.panelWidth, 1000});
    ui::label(e, &panel, "Title", {0.5f, 1}, {0, -60}, {1100, 80}, "Practice", style::kLabelSize, style::kGold,
              eng::TextAlign::Center, true);
    // The line spans the panel but its margins, so where the panel is narrow it wraps inside.
    eng::UiLabel& detail = ui::label(e, &panel, "Detail", {0.5f, 1}, {0, -125}, {0, 50},
                                     "Start at any level you have reached; scores and unlocks stay as they are.", 30,
                                     style::kTextSoft);
    // With the anchors at both sides of the panel, size.x is added to the panel's width instead of
    // being the width itself: -80 leaves 40 free on each side.
    if (auto* r = detail.gameObject().getComponent<eng::UiRect>()) {
        constexpr float kDetailMargin = 40.0f;
        r->anchorMin.x = 0.0f;
        r->anchorMax.x = 1.0f;
        r->size.x = -2.0f * kDetailMargin;
    }
    auto& chooser = panel.addComponent<game::PracticeChooser>();
    eng::Ref<game::PracticeChooser> pick = &chooser;
    // Must agree with the column count that planPracticeGrid used for panelWidth.
    const int columns = g.rowsPerColumn == 7 ? 1 : 2;
    // Centres the whole grid on the panel's middle, where x is 0: one column of 1020 starts at
    // -510.
    const float gridLeft = -(columns * g.columnWidth + (columns - 1) * kPracticeColumnGap) * 0.5f;
    for (int stage = 1; stage <= 7; ++stage) {
        const size_t i = static_cast<size_t>(stage - 1);
        // Stages fill a column downwards before the next begins. With four rows, stage 6 has index
        // 5 and lands in column 1, row 1.
        const int column = static_cast<int>(i) / g.rowsPerColumn, row = static_cast<int>(i) % g.rowsPerColumn;
        const float left = gridLeft + static_cast<float>(column) * (g.columnWidth + kPracticeColumnGap);
        const float levelsLeft = left + kPracticeCaptionWidth;
        const float y = g.firstRowY - g.rowPitch * static_cast<float>(row);
        ui::rowCaption(e, &panel, "Name" + std::to_string(stage), {0.5f, 1}, {left, y}, {kPracticeCaptionWidth - 20.0f, 80},
                       kStageNames[i], style::kButtonTextSize);
        for (int level = 1; level <= 5; ++level) {
            // The half step gives a button's centre: at a pitch of 140, level 1 stands 70 past
            // levelsLeft and level 5 at 630, inside the 700 kept for the five.
            const float x = levelsLeft + g.levelPitch * (static_cast<float>(level) - 0.5f);
            eng::UiButton& b = ui::button(
                e, &panel, "Stage" + std::to_string(stage) + "Level" + std::to_string(level), {0.5f, 1}, {x, y},
                g.button, "practice-" + std::to_string(stage) + "-" + std::to_string(level), std::to_string(level),
                [pick, stage, level] {
                    // The stage and level are captured by value, so each button keeps its own pair
                    // after the loops end.
                    if (pick) pick->Practise(stage, level);
                },
                stage == 7 ? style::kButtonGo : style::kButton);
            // The chooser is given every button under [stage - 1][level - 1]; the loops fill all 7
            // x 5 places.
            chooser.levelButtons[i][static_cast<size_t>(level - 1)] = &b.gameObject();
        }
        // The note lies across the same stretch as the row's five level buttons, centred 2.5
        // pitches in, and starts empty.
        chooser.notes[i] = &ui::label(e, &panel, "Note" + std::to_string(stage), {0.5f, 1},
                                      {levelsLeft + 2.5f * g.levelPitch, y}, {5.0f * g.levelPitch, 80}, "",
                                      style::kSmallSize, style::kTextSoft);
    }
    closeWith(e, back, panel, "practice-close");
    return back;
}

// Lays out an empty table and hands its labels to the StatsPage component; the figures are not
// written here.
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
    // These arrays share one index and take their length from StatsPage::kColumns. If that grows,
    // entries left out here become zero, and a null heading, without a compile error.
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
        // Rows are 64 apart and 60 tall: stage 1 is centred at -195 and stage 7 at -579, ending at
        // -609, just above the totals line, whose top is at -635.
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
    // Room for several lines: it covers -745 to -885, between the line above and the Close button.
    page.daily = &ui::label(e, &panel, "Daily", {0.5f, 1}, {0, -815}, {1320, 140}, "", 28, style::kTextSoft);
    closeWith(e, back, panel, "stats-close");
    return back;
}

// The returned handler may be kept longer than the panel exists; a press then does nothing.
std::function<void()> opens(eng::GameObject& panel) {
    eng::Ref<eng::GameObject> ref = &panel;
    return [ref] {
        if (ref) ref->setActive(true);
    };
}

}  // namespace

// First of two steps. The buttons get empty handlers here, and buildMenuRecordPanels replaces them
// once the panels exist. The menu builds its extras between the two, so the panels come later on
// the canvas than those controls.
MenuRecordEntries buildMenuRecordEntries(MenuContext& m) {
    if (!m.canvas) return {};
    eng::Engine& e = m.engine;
    MenuRecordEntries entries;
    entries.stats = &ui::button(e, m.canvas, "StatsButton", {0, 0}, {kEntryInset, kEntryY}, kEntrySize, "stats",
                                "Statistics", [] {}, style::kButtonAlt, 34);
    // Anchored to the right edge, so the inset is negated to mirror the statistics button.
    entries.practice = &ui::button(e, m.canvas, "PracticeButton", {1, 0}, {-kEntryInset, kEntryY}, kEntrySize,
                                   "practice", "Practice", [] {}, style::kButtonAlt, 34);
    return entries;
}

// Needs the entries from buildMenuRecordEntries; if the canvas or either button is absent, neither
// panel is built.
void buildMenuRecordPanels(MenuContext& m, const MenuRecordEntries& entries) {
    if (!m.canvas || !entries.stats || !entries.practice) return;
    entries.practice->onPress = opens(buildPracticePanel(m));
    entries.stats->onPress = opens(buildStatsPage(m));
}

}  // namespace content
