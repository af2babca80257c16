// GameOverWords: the game-over panel's two lines of its own: what ended the run (a hole, a
// named deadly part, or the last heart) and how far the next unlock is, by the same rules
// the game over's progress check has just applied.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "game/extras/DeathCause.h"

namespace game {

class GameManager;

class GameOverWords : public eng::Component {
public:
    const char* className() const override { return "GameOverWords"; }

    eng::Ref<GameManager> gm;
    std::array<eng::Ref<DeathCause>, 3> figures;  // by shape index
    eng::Ref<eng::UiLabel> causeLine, nextLine;

    // The words, from content: a deadly part's name and what to say of it.
    std::vector<std::pair<std::string, std::string>> deadlyParts;
    std::string unknownDeadly, outOfHearts;
    std::array<std::string, 8> stageNames{};  // by scene index, 1..7
    std::array<std::string, 8> opens{};       // by the unlock level it reaches, 1..7

    // The panel is shown inside the frame's contacts and before the game over records the
    // score; the lines are written at the next onFrame, when both are done.
    void onEnable() override { pending_ = true; }
    void onFrame() override;

    std::string causeText() const;
    std::string nextUnlockText() const;

private:
    bool pending_ = false;
};

}  // namespace game
