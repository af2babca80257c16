// "Share" on the game-over panel: the run just ended as a challenge for a friend, its code
// and its replay. On the web the page's share sheet takes both (or the clipboard and a
// download); on the desktop the replay is written to the share folder and the panel says
// where, with the code.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class ShareOffer : public eng::Component {
public:
    const char* className() const override { return "ShareOffer"; }
    eng::Ref<eng::UiLabel> result;  // what became of the share
    // The desktop's share folder; empty: <data dir>/Shared.
    inline static std::string folder;
    static std::string shareFolder();

    void onEnable() override;  // a new game over: nothing shared yet
    void Share();
    // The last share's file, written or handed over (empty before any).
    const std::string& lastPath() const { return lastPath_; }

private:
    void Say(const std::string& text);
    std::string lastPath_;
};

}  // namespace game
