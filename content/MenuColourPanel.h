// The menu's colour customisation: the entry (with its lock) and the shape previews in
// the left third, and the panel with the fixed colours and the mixing section.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Engine.h"

namespace game {
class CustomColor;
}

namespace content::menu {

struct ColourParts {
    eng::GameObject* entry = nullptr;  // opens the panel (opened by the unlock display)
    eng::GameObject* entryLock = nullptr;
    std::array<eng::GameObject*, 3> mixEntries{};  // choose the shape to mix for
    std::array<eng::GameObject*, 3> mixLocks{};
    eng::GameObject* panel = nullptr;  // the dark backdrop with the panel on it
    game::CustomColor* colours = nullptr;
};

// The entry, its lock, the previews and the CustomColor component. `explain(line)`
// shows a dialogue line (what opens a locked item).
ColourParts buildColourEntry(eng::Engine& e, eng::GameObject* canvas, eng::GameObject* camera,
                             const std::function<void(int line)>& explain);
// The panel itself; built after every other control of the menu so that it covers them.
void buildColourPanel(eng::Engine& e, eng::GameObject* canvas, ColourParts& parts,
                      const std::function<void(int line)>& explain);

}  // namespace content::menu
