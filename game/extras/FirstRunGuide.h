// The first-run guide of the first stage: the four teaching lines of the dialogue table
// (welcome; jump over, dash through; a full gauge smashes; hearts and the bolt), each shown
// once, when it becomes relevant: the welcome as the run starts, the second as the first
// obstacle comes into view, the third as an obstacle comes while the gauge is full, the
// fourth as the first pickup comes. The second comes early enough to act on: at least
// `leadSeconds` before the first obstacle reaches the figure, ahead of the welcome when
// the obstacle would come sooner. Lines that name a control speak of the device the
// player used last (`wording`). Play goes on meanwhile. What was shown is remembered
// in the settings file (flags "guide.*"), so a later run goes on where the last one
// stopped and says nothing once all four were seen.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Controls.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class GameManager;
class ObstacleManager;
class PlayerController;
class SD_scripts;

class FirstRunGuide : public eng::Component {
public:
    const char* className() const override { return "FirstRunGuide"; }

    static constexpr int kLines = 4;  // dialogue positions 0 to 3
    // The settings flag that remembers each line.
    static constexpr std::array<const char*, kLines> kSeenFlags{"guide.welcome", "guide.obstacle", "guide.gauge",
                                                                "guide.pickup"};

    // Scene references (the stage builder sets them).
    eng::Ref<eng::GameObject> box;  // shown with the line
    eng::Ref<eng::UiLabel> line;
    // The slot the box sits just under (the caption's, which the HUD's fitting moves
    // with the screen's shape); both anchored at the top.
    eng::Ref<eng::UiRect> under;
    float gap = 16.0f;
    eng::Ref<ObstacleManager> spawner;
    std::array<eng::Ref<PlayerController>, 3> figures{};
    const SD_scripts* dialog = nullptr;

    float lineSeconds = 4.5f;
    float welcomeAfter = 1.2f;  // seconds of the run, once the figure is on the floor
    float inViewX = 9.5f;       // a thing left of this x is on the screen
    // The obstacle line shows at least this long before the first obstacle reaches the
    // figure, judged as if an obstacle still to come were the stage's fastest.
    float leadSeconds = 2.5f;
    float leadMargin = 0.5f;       // one look at the line before the lead runs out
    float fastestSpeed = 10.0f;    // the stage's fastest obstacle, units a second at world speed 1
    float reachAhead = 1.5f;       // an obstacle's front this far right of the figure's centre touches it

    // The line as this device says it ("Tap JUMP ...", "Press Space ..."); empty keeps the
    // dialogue table's text.
    std::function<std::string(int line, eng::Controls::Device)> wording;

    void onStart() override;
    void onFrame() override;
    void dumpState(nlohmann::ordered_json& root) const override;

    // The line on show (-1 for none).
    int showing() const { return showing_; }
    // Seconds until the first obstacle can reach the figure (a large number once one has
    // passed it or without a spawner).
    float secondsToFirstObstacle() const;

private:
    bool obstacleInView() const;
    bool pickupInView() const;
    bool gaugeFull() const;
    void show(int index);
    void keepUnder();
    void setLineText();
    const PlayerController* figure() const;

    eng::Ref<GameManager> gm_;
    std::array<bool, kLines> seen_{};  // shown in this run or an earlier one
    std::array<bool, kLines> due_{};   // its moment has come; it waits for the one on show
    float runTime_ = 0.0f;
    float left_ = 0.0f;
    int showing_ = -1;
    eng::Controls::Device device_ = eng::Controls::Device::Keyboard;  // the one the line on show speaks of
};

}  // namespace game
