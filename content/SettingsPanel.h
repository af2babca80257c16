// The settings panel, shared by the main menu and the pause panel, in pages: music and
// effects volume, screen shake, reduced flashing, the ghost, the controls page (every key,
// pad button and touch action, and key remapping) and the comfort page (vibration, clear
// shapes, the frame rate and, on the web, the render scale); then the touch layout (the
// play buttons' size and opacity, shown as they will stand, and the left-handed swap).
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
    std::vector<Percent> percents;
    std::vector<Toggle> toggles;
    std::vector<Choice> choices;
    std::vector<KeyRow> keyRows;
    eng::Ref<eng::UiLabel> prompt;
    eng::Ref<eng::GameObject> page;  // the controls page
    eng::Ref<eng::GameObject> comfortPage;
    // The controls page's list, a page at a time, and its "1 / 4".
    std::vector<eng::Ref<eng::GameObject>> listPages;
    eng::Ref<eng::UiLabel> listPageText;
    void turnList(int by);
    int listPage() const { return listPage_; }
    // The panel's pages and their tabs' backs (the open page's tab is lit).
    std::vector<eng::Ref<eng::GameObject>> pages;
    std::vector<eng::Ref<eng::UiImage>> tabs;
    // The play buttons' preview, shown with its page.
    eng::Ref<eng::GameObject> preview;
    size_t previewPage = 0;
    void showPage(size_t index);

    void onEnable() override { refresh(); }
    void refresh();
    // Waits for the next key for `action`; Escape keeps the keys as they were.
    void startRemap(const KeyAction& action);
    void resetKeys();

private:
    int listPage_ = 0;
};

// Builds the panel hidden under `parent` (a canvas, or the pause panel so that resuming
// closes it too) and returns its root; showing the root opens it.
eng::GameObject& buildSettingsPanel(eng::Engine& e, eng::GameObject* parent);

}  // namespace content
