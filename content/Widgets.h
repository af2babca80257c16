// The look and the widget builders every screen is made of: the stage HUD, the main menu
// and the settings panel build their labels, buttons, panels and rows from these, so a
// screen's builder reads as the list of its widgets.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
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

// Physical floors, in CSS pixels (a 6.1-inch 844 x 390 phone has about 6 per millimetre):
// a play button at least 9 mm, 2.5 mm apart; any other control 7.6 mm; text 12 px.
inline constexpr float kPlayTargetCss = 56.0f;
inline constexpr float kPlayGapCss = 16.0f;
inline constexpr float kTargetCss = 48.0f;
inline constexpr float kTextCss = 12.0f;

// Canvas units for a size in CSS pixels on the current screen.
inline float cssUnits(float css) { return css * eng::Canvas::unitsPerCssPx(); }

// Square icon buttons (pause, music, effects): a 9 mm target on a 6-inch phone, 2.5 mm apart.
inline constexpr float kIconButtonSize = 132.0f;
inline constexpr float kIconGap = 36.0f;
inline constexpr float kIconMargin = 12.0f;
// The first stage's guide box spans the view but this share of it at each side.
inline constexpr float kGuideSideMargin = 0.12f;
inline constexpr float kIconRowY = kIconMargin + kIconButtonSize * 0.5f;  // centre, down from the top

// ---- widget builders -------------------------------------------------------------------
namespace ui {
// A box that holds text of `fontSize` canvas units: where the text floor draws the type
// larger than the reference, the box grows in the same proportion (about its pivot), so
// the words wrap as they do at the reference size and stay on it.
void growsWithText(eng::GameObject& box, float fontSize);
// A rectangle anchored at one point of its parent (0..1 each way), its pivot at `pos`
// from that point.
eng::GameObject& rect(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                      eng::Vec2 size, eng::Vec2 pivot = {0.5f, 0.5f});
// Anchors `obj`'s rectangle to a fraction of its parent (its size then adds to that span).
void fill(eng::GameObject& obj, eng::Vec2 anchorMin, eng::Vec2 anchorMax);
// A rectangle filling its parent.
eng::GameObject& stretch(eng::Engine& e, eng::GameObject* parent, std::string name);
// The root of a modal panel: a backdrop filling its parent that swallows every touch, so
// a tap on an empty part of an open panel never presses a control beneath it.
eng::GameObject& backdrop(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Color color = style::kDim);
eng::GameObject& panel(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                       eng::Vec2 size, eng::Color color = style::kPanel, bool edge = true);
eng::UiLabel& label(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                    eng::Vec2 size, std::string text, float fontSize, eng::Color color = style::kText,
                    eng::TextAlign align = eng::TextAlign::Center, bool bold = false);
// A row's caption: bold, left-aligned, its left edge at `pos`.
eng::UiLabel& rowCaption(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                         eng::Vec2 size, std::string text, float fontSize);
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
// The music and the effects switch, in the order a screen's `SoundButtons` hold their
// icons: [music on, music off, effects on, effects off].
std::array<eng::Ref<eng::GameObject>, 4> muteRow(eng::Engine& e, eng::GameObject* parent, eng::Vec2 anchor,
                                                 eng::Vec2 musicPos, eng::Vec2 effectsPos,
                                                 std::function<void()> onMusic, std::function<void()> onEffects);
// A canvas root covering the screen.
eng::GameObject& canvas(eng::Engine& e, std::string name, int sortOrder);
}  // namespace ui

}  // namespace content
