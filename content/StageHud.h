// The stage's heads-up display and its panels (hearts, score labels, pause, game over
// with the continue offer, unlock notices, mute buttons), plus the small widget helpers
// the stage and the menu screens are built from.
#pragma once

#include <functional>
#include <string>

#include "content/StageContext.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace content {

// ---- the look shared by every screen ---------------------------------------------------
namespace style {
inline constexpr eng::Color kPanel{0.07f, 0.08f, 0.13f, 0.92f};
inline constexpr eng::Color kPanelEdge{0.35f, 0.55f, 0.95f, 0.9f};
inline constexpr eng::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr eng::Color kButton{0.18f, 0.42f, 0.86f, 1.0f};
inline constexpr eng::Color kButtonAlt{0.22f, 0.25f, 0.36f, 1.0f};
inline constexpr eng::Color kButtonGo{0.16f, 0.66f, 0.42f, 1.0f};
inline constexpr eng::Color kIconButton{0.10f, 0.12f, 0.19f, 0.85f};
inline constexpr eng::Color kText{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr eng::Color kTextSoft{0.70f, 0.75f, 0.88f, 1.0f};
inline constexpr eng::Color kGold{1.0f, 0.84f, 0.30f, 1.0f};
inline constexpr eng::Color kHeart{1.0f, 0.30f, 0.40f, 1.0f};
inline constexpr eng::Color kOff{1.0f, 0.35f, 0.35f, 1.0f};
inline constexpr float kTitleSize = 96.0f;
inline constexpr float kLabelSize = 56.0f;
inline constexpr float kButtonTextSize = 46.0f;
inline constexpr float kSmallSize = 36.0f;
}  // namespace style

// ---- widget helpers ------------------------------------------------------------------
namespace ui {
// A rectangle anchored at one point of its parent (0..1 each way), its pivot at `pos`
// from that point.
eng::GameObject& rect(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                      eng::Vec2 size, eng::Vec2 pivot = {0.5f, 0.5f});
// A rectangle filling its parent.
eng::GameObject& stretch(eng::Engine& e, eng::GameObject* parent, std::string name);
eng::GameObject& panel(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                       eng::Vec2 size, eng::Color color = style::kPanel, bool edge = true);
eng::UiLabel& label(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                    eng::Vec2 size, std::string text, float fontSize, eng::Color color = style::kText,
                    eng::TextAlign align = eng::TextAlign::Center, bool bold = false);
eng::UiButton& button(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                      eng::Vec2 size, std::string control, std::string text, std::function<void()> onPress,
                      eng::Color color = style::kButton, float fontSize = style::kButtonTextSize);
// A square icon button for the music / effects switch: an on icon and an off icon as
// children, [on, off].
struct MuteButton {
    eng::UiButton* button = nullptr;
    eng::GameObject* onIcon = nullptr;
    eng::GameObject* offIcon = nullptr;
};
MuteButton muteButton(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                      std::string control, std::string glyph, std::function<void()> onPress);
// A canvas root covering the screen.
eng::GameObject& canvas(eng::Engine& e, std::string name, int sortOrder);
}  // namespace ui

// Lays the score and best-score boxes out for the canvas width: on the top row at the
// right, or a row lower when the screen is too narrow for them beside the hearts.
class HudFit : public eng::Component {
public:
    const char* className() const override { return "HudFit"; }
    eng::Ref<eng::UiRect> canvas;
    eng::Ref<eng::UiRect> score;
    eng::Ref<eng::UiRect> best;
    eng::Ref<eng::UiRect> caption;  // found by name on the canvas when not set
    std::string captionName;
    void onFrame() override;

private:
    float laidOutWidth_ = -1.0f;
};

// The text of the panel over the advertisement button while a continue waits for its
// advertisement: loading, until the ad service reports that none could be loaded.
inline constexpr const char* kAdLoadingText = "Loading advertisement\u2026";
inline constexpr const char* kAdUnavailableText = "No advertisement available";
class AdWaitNotice : public eng::Component {
public:
    const char* className() const override { return "AdWaitNotice"; }
    eng::Ref<eng::UiLabel> text;
    void onEnable() override;
    void onFrame() override;

private:
    int requestsSeen_ = -1;
    int failuresAtRequest_ = 0;
};

// Keeps the pause control out of reach while the game-over panel is up (pausing there
// would flip the stopped time back on) and while the pause panel is up (so a key bound
// to "pause" and then "resume" resumes).
class HudGate : public eng::Component {
public:
    const char* className() const override { return "HudGate"; }
    eng::Ref<eng::UiButton> pauseButton;
    eng::Ref<eng::GameObject> gameOverUi;
    eng::Ref<eng::GameObject> pauseUi;
    void onFrame() override;
};

// Builds the HUD on `stage.canvas` and wires it into the run manager and the level
// system; sets `stage.controlsLayer`.
void buildStageHud(StageContext& stage);

// Square icon buttons (pause, music, effects): a 9 mm target on a 6-inch phone, 2.5 mm apart.
inline constexpr float kIconButtonSize = 132.0f;
inline constexpr float kIconGap = 36.0f;
inline constexpr float kIconMargin = 12.0f;
inline constexpr float kIconRowY = kIconMargin + kIconButtonSize * 0.5f;  // centre, down from the top
// The hearts panel (and the dash gauge under it), right of the three icon buttons.
inline constexpr float kHeartsLeft = kIconMargin + 3 * kIconButtonSize + 3 * kIconGap;
inline constexpr float kHeartsWidth = 300.0f;

// Canvas units kept free at the bottom of the stage HUD for the on-screen play buttons.
inline constexpr float kControlsBand = 300.0f;

}  // namespace content
