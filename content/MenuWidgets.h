// Small pieces of the main menu: the title that follows the title shot, the marker of
// the chosen mix slot, lock pictures and shape icons.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {
class CustomColor;
}

namespace content::menu {

// Reference-canvas layout of the menu: x from the centre, y from the bottom (1080 high).
inline constexpr eng::Vec2 kBottomCentre{0.5f, 0.0f};

// Dialogue table positions of what opens each locked item.
inline constexpr int kLineColours = 11;
inline constexpr int kLineStage2 = 12;  // 12..17: stages 2..7
inline constexpr int kLineMixColours = 18;

// The title shot glides in world space towards (0, 0, -8), which the orthographic menu
// camera cannot show by itself (it looks along z). The title label follows the shot's
// sideways and upward offset from that point instead, scaled from world units to canvas
// units, so the glide is the title settling into its place.
class TitleFollower : public eng::Component {
public:
    const char* className() const override { return "TitleFollower"; }
    eng::Ref<eng::GameObject> shot;  // carries MovieShot
    eng::Ref<eng::UiRect> title;
    eng::Vec2 restPosition{};  // the title's anchored position once the shot rests
    eng::Vec3 restPoint{0, 0, -8};
    float canvasPerWorld = 100.0f;
    void onStart() override { onFrame(); }
    void onFrame() override;
};

// Fits the menu to screens narrower than 4:3 (a square window): the canvas is scaled so
// that it is 1440 units wide, the width the menu is laid out in, and the content laid out
// from the bottom is lifted to the middle of the taller canvas. Wider screens keep the
// canvas as the screen fitting sets it.
class MenuFit : public eng::Component {
public:
    const char* className() const override { return "MenuFit"; }
    eng::Ref<TitleFollower> title;
    // Corner controls beside the title's column: where a canvas too narrow for both puts
    // them instead (a row lower, clear of the title as it glides in).
    struct BesideTitle {
        eng::Ref<eng::UiRect> rect;
        eng::Vec2 wide;
        eng::Vec2 narrow;
    };
    std::vector<BesideTitle> besideTitle;
    float titleHalfWidth = 0.0f;
    void onStart() override;
    void onFrame() override;

private:
    void placeBesideTitle();
    struct Placed {
        eng::Ref<eng::UiRect> rect;
        eng::Vec2 base;
    };
    std::vector<Placed> placed_;
    float besideWidth_ = -1.0f;
    eng::Vec2 titleBase_{};
    float offset_ = 0.0f;
};

// Keeps the figure previews (sprites in the world) on their places in the menu layout,
// whatever the screen's shape and the camera's bars.
class PreviewFollower : public eng::Component {
public:
    const char* className() const override { return "PreviewFollower"; }
    std::array<eng::Ref<eng::GameObject>, 3> previews;
    std::array<eng::Ref<eng::UiRect>, 3> places;
    eng::Ref<eng::Canvas> canvas;
    void onStart() override { onFrame(); }
    void onFrame() override;
};

// Keeps an outline around the mix slot that the next mix colour fills.
class SlotMarker : public eng::Component {
public:
    const char* className() const override { return "SlotMarker"; }
    eng::Ref<game::CustomColor> colours;
    eng::Ref<eng::UiRect> marker;
    eng::Vec2 slotPositions[2]{};
    void onFrame() override;
};

// A lock picture in place of a control: a dim rounded plate with a padlock and the
// item's name. Pressing it (by touch or by the item's control name) runs `onPress`,
// which tells the player what opens the item.
eng::GameObject& lockPlate(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                           eng::Vec2 size, std::string control, std::string caption, std::function<void()> onPress);

// The same place and size as another rectangle (a lock over a button).
eng::GameObject& lockOver(eng::Engine& e, eng::GameObject& target, std::string control, std::string caption,
                          std::function<void()> onPress);

// A white shape icon filling its rectangle: 0 circle, 1 triangle, 2 square.
eng::UiImage& shapeIcon(eng::Engine& e, eng::GameObject* parent, std::string name, int shape, eng::Vec2 anchor,
                        eng::Vec2 pos, eng::Vec2 size);

// Shape and colour names used in control names ("color-circle-red", "mix-white").
const char* shapeName(int shape);

}  // namespace content::menu
