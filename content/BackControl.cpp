// What "back" stands for on each screen: the controls it tries, topmost screen first.
#include "content/BackControl.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Controls.h"

namespace content {

namespace {

// The controls and comfort pages lie over the settings panel, which lies over the menu or over the
// pause panel: the first available control of a list is the screen on top. "cancel"
// closes the colour panel, the ranking board and the reset question.
const std::vector<std::string> kMenuBack = {"controls-close", "comfort-close", "settings-close", "cancel", "quit"};
const std::vector<std::string> kStageBack = {"controls-close", "comfort-close", "settings-close", "resume", "pause"};

void addBack(eng::Engine& e, eng::GameObject& canvas, const std::vector<std::string>& targets) {
    eng::Controls* controls = &e.controls();
    controls->add(
        "back", &canvas, [controls, &targets] { controls->runFirstAvailable(targets); },
        [controls, &targets] { return controls->anyAvailable(targets); });
}

}  // namespace

void addMenuBackControl(eng::Engine& e, eng::GameObject& canvas) { addBack(e, canvas, kMenuBack); }
void addStageBackControl(eng::Engine& e, eng::GameObject& canvas) { addBack(e, canvas, kStageBack); }

}  // namespace content
