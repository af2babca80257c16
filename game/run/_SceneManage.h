// Spelt as the game's design spells it, letter for letter: `_SceneManage`. Do not correct it (docs/conventions.md).
// The main menu's controller: stage loading, quitting (after a save) and the mute icons.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

class _SceneManage : public eng::Component {
public:
    const char* className() const override { return "_SceneManage"; }

    // [0] music on, [1] music off, [2] effects on, [3] effects off.
    std::array<eng::Ref<eng::GameObject>, 4> SoundButtons{};

    void onStart() override;
    void LoadStage1();
    void LoadStage2();
    void LoadStage3();
    void LoadStage4();
    void LoadStage(int index);
    void QuitGame();
    void _SoundCheck();
    void _MBgmOnOff();
    void _MEffectOnOff();
};

}  // namespace game
