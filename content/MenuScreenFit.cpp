// Adding CameraResolution and RectSetting to a scene being built.
#include "content/MenuScreenFit.h"

#include <vector>

#include "engine/core/Controls.h"
#include "engine/platform/Application.h"
#include "engine/ui/Ui.h"
#include "game/screen/CameraResolution.h"
#include "game/screen/RectSetting.h"

namespace content {

void fitScreen(eng::Engine& e, eng::GameObject* camera) {
    if (camera && !camera->getComponent<game::CameraResolution>()) camera->addComponent<game::CameraResolution>();

    game::RectSetting* first = nullptr;
    for (eng::Canvas* canvas : e.findComponents<eng::Canvas>()) {
        eng::GameObject& root = canvas->gameObject();
        // Roots of interface layers only, and only this scene's (kept ones are fitted).
        if (root.parent() || root.keptAcrossLoads()) continue;
        if (auto* already = root.getComponent<game::RectSetting>()) {
            if (!first) first = already;
            continue;
        }
        if (!root.getComponent<eng::UiRect>()) {
            // The safe-area anchors need a rectangle; a full one lays the children out
            // exactly as the bare canvas did.
            auto& r = root.addComponent<eng::UiRect>();
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.size = {0, 0};
        }
        auto& rs = root.addComponent<game::RectSetting>();
        if (!first) first = &rs;
    }
    // A new screen (a phone's page turned, a window resized) is fitted as the first was.
    if (camera) {
        std::vector<eng::Ref<game::RectSetting>> layers;
        for (game::RectSetting* rs : e.findComponents<game::RectSetting>())
            if (!rs->gameObject().keptAcrossLoads()) layers.emplace_back(rs);
        eng::Ref<game::CameraResolution> fit = camera->getComponent<game::CameraResolution>();
        eng::Application::addListener(camera, [fit, layers](eng::AppEvent ev) {
            if (ev != eng::AppEvent::ScreenChanged) return;
            if (fit) fit->ScreenChanged();
            for (const auto& rs : layers)
                if (rs) rs->ScreenChanged();
        });
    }
    if (first) {
        eng::Ref<game::RectSetting> rs = first;
        e.controls().add("set-resolution", &first->gameObject(), [rs] {
            if (rs) rs->SetResolution();
        });
    }
}

}  // namespace content
