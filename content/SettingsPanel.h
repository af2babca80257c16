// The settings panel, shared by the main menu and the pause panel: music and effects
// volume, screen shake, reduced flashing, the left-handed layout, the ghost; a controls
// page that lists every key, pad button and touch action and remaps keys; and a comfort
// page: vibration, clear shapes, the frame rate and (on the web) the render scale.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "content/Bindings.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "game/extras/GameSettings.h"

namespace content {

// Keeps the panel's sliders, switches and key rows showing the settings in effect.
class SettingsView : public eng::Component {
public:
    const char* className() const override { return "SettingsView"; }

    struct Percent {
        int game::GameSettings::*field = nullptr;
        eng::Ref<eng::UiSlider> slider;
        eng::Ref<eng::UiLabel> value;
    };
    struct Toggle {
        bool game::GameSettings::*field = nullptr;
        eng::Ref<eng::UiLabel> state;
        eng::Ref<eng::UiImage> back;
    };
    // A setting of a few values: each press steps to the next.
    struct Choice {
        int game::GameSettings::*field = nullptr;
        std::vector<std::pair<int, const char*>> values;  // value, what the button says
        eng::Ref<eng::UiLabel> state;
    };
    struct KeyRow {
        const KeyAction* action = nullptr;
        eng::Ref<eng::UiLabel> keys;
    };
    std::array<Percent, 3> percents{};
    std::array<Toggle, 4> toggles{};
    std::vector<Choice> choices;
    std::vector<KeyRow> keyRows;
    eng::Ref<eng::UiLabel> prompt;
    eng::Ref<eng::GameObject> page;  // the controls page
    eng::Ref<eng::GameObject> comfortPage;

    void onEnable() override { refresh(); }
    void refresh();
    // Waits for the next key for `action`; Escape keeps the keys as they were.
    void startRemap(const KeyAction& action);
    void resetKeys();
};

// Builds the panel hidden under `parent` (a canvas, or the pause panel so that resuming
// closes it too) and returns its root; showing the root opens it.
eng::GameObject& buildSettingsPanel(eng::Engine& e, eng::GameObject* parent);

}  // namespace content
