// The stage's heads-up display and its panels (hearts, score labels, pause, game over
// with the continue offer, unlock notices, mute buttons).
#pragma once

#include <array>
#include <string>

#include "content/StageContext.h"
#include "content/Widgets.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace content {

// Lays the top bar out for the screen: the icon buttons at a play control's physical
// size (and the hearts and the dash gauge beside them), the score and best-score boxes on
// the top row at the right, or a row lower when the screen is too narrow for them beside
// the hearts.
class HudFit : public eng::Component {
public:
    const char* className() const override { return "HudFit"; }
    eng::Ref<eng::UiRect> canvas;
    std::array<eng::Ref<eng::UiRect>, 3> icons;  // pause, music, effects
    eng::Ref<eng::UiRect> hearts;
    eng::Ref<eng::UiRect> score;
    eng::Ref<eng::UiRect> best;
    eng::Ref<eng::UiRect> caption;  // found by name on the canvas when not set
    eng::Ref<eng::UiRect> dashBar, dashName;  // found by name when not set
    // The lines that hang under the best score (the attempt number, a challenge's target),
    // and the first stage's guide box, which its builder hands over.
    eng::Ref<eng::UiRect> attempt, target, guide;
    std::string captionName;
    void onFrame() override;

private:
    // How far the shown lines under the best score reach below its box.
    float hangBelowBest() const;
    eng::RootRectCache canvasRect_;
    float laidOutWidth_ = -1.0f;
    float laidOutUnits_ = -1.0f;
    float laidOutHang_ = -1.0f;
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
    eng::Ref<game::GameManager> gm;
    void onFrame() override;
    // Asked again at the press itself: the panel that closes the gate may have come up
    // after this frame's look at it (a game over from the death clip's last frame).
    static bool pauseOpen(const game::GameManager& gm);
};

// Builds the HUD on `stage.canvas` and wires it into the run manager and the level
// system; sets `stage.controlsLayer`.
void buildStageHud(StageContext& stage);

// The hearts panel (and the dash gauge under it), right of the three icon buttons.
inline constexpr float kHeartsLeft = kIconMargin + 3 * kIconButtonSize + 3 * kIconGap;
inline constexpr float kHeartsWidth = 300.0f;
// The dash gauge's name, right of the gauge under the hearts, and the bottom of that row
// (down from the top): the score box moves below it wherever the two would meet.
inline constexpr float kDashNameLeft = kHeartsLeft + kHeartsWidth + 12.0f;
inline constexpr float kDashNameWidth = 120.0f;
inline constexpr float kDashNameHeight = 44.0f;
inline constexpr float kDashBarTop = kIconRowY + 56.0f;
inline constexpr float kDashRowCentre = kDashBarTop + 9.0f;  // the centre of the 18 high gauge
inline constexpr float kDashRowBottom = kDashRowCentre + kDashNameHeight * 0.5f;

// The top bar for a screen of `unitsPerCss` canvas units per CSS pixel (the constants
// above are its reference layout).
struct TopBarPlan {
    float icon, gap, rowY, heartsLeft, dashBarTop, dashRowCentre, dashRowBottom, dashNameLeft;
};
TopBarPlan planTopBar(float unitsPerCss);

// Canvas units kept free at the bottom of the stage HUD for the on-screen play buttons.
inline constexpr float kControlsBand = 300.0f;

}  // namespace content
