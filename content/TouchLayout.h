// Where the play buttons stand and how big they are, for a screen and the touch layout
// setting: the HUD and the settings panel's preview place their buttons with the same plan.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "content/Widgets.h"

namespace content {

struct PlayControlsPlan {
    float scale = 1.0f;  // of every reference size
    float gap = 0.0f;
    eng::Vec2 jumpSize, dashSize, shapeSize;
    // Pivot-centred positions: the jump button and the shape slots from the lower right
    // corner, the dash button from the lower left.
    eng::Vec2 jumpPos, dashPos;
    std::array<eng::Vec2, 2> shapeSlots;  // [0] the far slot, [1] the one beside the jump button
    bool stacked = false;  // the shape buttons stand above the jump button (no room beside it)
    float dashTop = 0.0f;  // the dash button's upper edge, up from the bottom
    float top = 0.0f;      // the highest button's upper edge, up from the bottom
};

// `canvas`: the canvas's size in units; `sizePercent`: the control size setting.
PlayControlsPlan planPlayControls(eng::Vec2 canvas, float unitsPerCss, int sizePercent);

// A round-cornered play button with a glyph over a caption, at the reference size; its
// parts take their share of it at any size.
eng::UiButton& playButton(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                          float width, std::string control, const char* glyph, const char* caption,
                          std::function<void()> onPress);
// A shape button (anchored at the lower right) with the figure's outline as its "Icon".
eng::UiButton& shapeButton(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 pos,
                           std::string control, int shape, std::function<void()> onPress);

// Keeps a set of play buttons (on the HUD, or the settings panel's preview) placed by the
// plan for the current screen and the touch layout setting, and drawn at its opacity. The
// shape buttons keep the slot they stand in (a switch moves them between the two).
class TouchControlsFit : public eng::Component {
public:
    const char* className() const override { return "TouchControlsFit"; }
    eng::Ref<eng::UiRect> canvas;
    eng::Ref<eng::UiRect> jump;
    eng::Ref<eng::UiRect> dash;
    std::array<eng::Ref<eng::UiRect>, 3> shapes;
    eng::Ref<eng::UiRect> aboveDash;  // sits on the dash button (its lower edge `aboveDashGap` over it)
    float aboveDashGap = 14.0f;
    void onStart() override { onFrame(); }
    void onFrame() override;
    const PlayControlsPlan& plan() const { return plan_; }

private:
    struct Key {
        eng::Vec2 canvas;
        float unitsPerCss = -1.0f;
        int size = -1, opacity = -1;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    eng::RootRectCache canvasRect_;
    PlayControlsPlan plan_;
    // The buttons' labels with their reference font sizes, which grow with the buttons.
    std::vector<std::pair<eng::Ref<eng::UiLabel>, float>> labels_;
};

}  // namespace content
