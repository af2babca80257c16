// Shape selection in a stage: keeps one of the three figures on the field, switches on
// the shape buttons with a four-second cooldown, and drops the circle in at the start.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Ui.h"

namespace game {

class GameManager;
class SoundManger;

class SwitchModel : public eng::Component {
public:
    const char* className() const override { return "SwitchModel"; }

    std::array<eng::Ref<eng::GameObject>, 3> objs{};
    std::array<eng::Ref<eng::UiButton>, 3> buttons{};
    std::array<eng::Ref<eng::UiLabel>, 3> texts{};

    void onStart() override;
    void SwitchCircle();
    void SwitchTriangle();
    void SwitchSquare();
    void dumpState(nlohmann::ordered_json& root) const override;

    // Scene values (set by the stage builder).
    void setOffIndex(int i) { offIndex = i; }
    void setLoadingUi(eng::GameObject* ui) { loadingUi = ui; }
    int currentOffIndex() const { return offIndex; }
    bool switchAllowed() const { return canSwitch; }
    float cooldownLeft() const { return delayTime; }
    // The start sequence has dropped the circle in: the run is under way from here.
    bool startSequenceDone() const { return startDone_; }

private:
    void Switch(int k);
    void ResetObj(int n);
    eng::Vec2 NowPos() const;
    eng::Routine SwitchDelay();
    eng::Routine StartDelay();

    int offIndex = 0;
    bool startDone_ = false;
    bool canSwitch = true;
    float delayTime = 0.0f;
    eng::Ref<eng::GameObject> loadingUi;
    eng::Vec2 gap{0.0f, 1.0f};
    eng::Ref<GameManager> gm;
    eng::Ref<SoundManger> sm;
    eng::WaitSeconds delay{0.5f};
    eng::WaitSeconds delay2{0.3f};
    static constexpr float kCooldown = 4.0f;
};

}  // namespace game
