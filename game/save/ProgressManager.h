// The menu's unlock display: hides the lock and shows the control of every item the
// saved unlock level has opened.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class ProgressManager : public eng::Component {
public:
    const char* className() const override { return "ProgressManager"; }

    // Set by the menu's builder (each item: its lock picture and its working control),
    // declared in the order the menu's items were laid down.
    eng::Ref<eng::GameObject> customLock, custom;
    std::array<eng::Ref<eng::GameObject>, 3> mixColorLock{}, mixColor{};
    eng::Ref<eng::GameObject> st2Lock, st2, st3Lock, st3;
    eng::Ref<eng::GameObject> st4, st4Lock, st5, st5Lock, st6, st6Lock;
    eng::Ref<eng::GameObject> RstLock, Rst;

    // Developer option: open AllUnLock's set as well when the menu starts.
    bool unlockAllAtStart = false;

    void onStart() override;
    void ProgressUnlock();
    void AllUnLock();
    void dumpState(nlohmann::ordered_json& root) const override;

private:
    static void Open(const eng::Ref<eng::GameObject>& lock, const eng::Ref<eng::GameObject>& item);
    void OpenMixColours();
};

}  // namespace game
