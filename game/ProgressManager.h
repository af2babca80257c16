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

    // Set by the menu's builder (each item: its lock picture and its working control).
    eng::Ref<eng::GameObject> customLock;
    eng::Ref<eng::GameObject> custom;
    std::array<eng::Ref<eng::GameObject>, 3> mixColorLock{};
    std::array<eng::Ref<eng::GameObject>, 3> mixColor{};
    eng::Ref<eng::GameObject> st2Lock;
    eng::Ref<eng::GameObject> st2;
    eng::Ref<eng::GameObject> st3Lock;
    eng::Ref<eng::GameObject> st3;
    eng::Ref<eng::GameObject> st4;
    eng::Ref<eng::GameObject> st4Lock;
    eng::Ref<eng::GameObject> st5;
    eng::Ref<eng::GameObject> st5Lock;
    eng::Ref<eng::GameObject> st6;
    eng::Ref<eng::GameObject> st6Lock;
    eng::Ref<eng::GameObject> RstLock;
    eng::Ref<eng::GameObject> Rst;

    // Developer option: open AllUnLock's set as well when the menu starts.
    bool unlockAllAtStart = false;

    void onStart() override;
    void ProgressUnlock();
    void AllUnLock();
    void dumpState(nlohmann::ordered_json& root) const override;

private:
    static void Open(const eng::Ref<eng::GameObject>& lock, const eng::Ref<eng::GameObject>& item);
};

}  // namespace game
