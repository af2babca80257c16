// The menu's way into a challenge: a code or a shared replay. On the desktop it reads the
// clipboard (a copied code, or a copied path of a .replay file); on the web the page asks
// for a code or a file. A challenge on a stage not opened yet says which stage to open.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class ChallengeEntry : public eng::Component {
public:
    const char* className() const override { return "ChallengeEntry"; }
    eng::Ref<eng::UiLabel> message;
    float messageSeconds = 6.0f;

    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    // The menu button.
    void Open();
    // A code or a shared replay's path: starts its stage, or says why not. True when it
    // starts.
    bool OpenText(const std::string& codeOrPath);

private:
    void Say(const std::string& text);
    float shownFor_ = 0.0f;
};

}  // namespace game
