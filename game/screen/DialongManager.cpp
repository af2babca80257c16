// The dialogue line: one table line at a time, two seconds each.
#include "game/screen/DialongManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void DialongManager::DialogSet(int index) {
    if (!dialogText || !dialogData) return;
    // A position outside the table would read past its end: refuse it and say so.
    if (index < 0 || static_cast<size_t>(index) >= dialogData->Texts.size()) {
        eng::Log::warn("DialongManager: no dialogue line at position " + std::to_string(index));
        return;
    }
    eng::GameObject& line = dialogText->gameObject();
    if (line.activeSelf()) {
        stopAllRoutines();
        line.setActive(false);
    }
    dialogText->setText(dialogData->Texts[static_cast<size_t>(index)].scripts);
    startRoutine(Show());
}

eng::Routine DialongManager::Show() {
    eng::Ref<eng::UiLabel> label = dialogText;
    if (!label) co_return;
    label->gameObject().setActive(true);
    co_await delay;
    if (label) label->gameObject().setActive(false);
}

}  // namespace game
