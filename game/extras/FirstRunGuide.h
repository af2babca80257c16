// The first-run guide of the first stage: the four teaching lines of the dialogue table
// (welcome; jump over, dash through; a full gauge smashes; hearts and the bolt), each shown
// once, when it becomes relevant: the welcome as the run starts, the second as the first
// obstacle comes into view, the third as an obstacle comes while the gauge is full, the
// fourth as the first pickup comes. Play goes on meanwhile. What was shown is remembered
// in the settings file (flags "guide.*"), so a later run goes on where the last one
// stopped and says nothing once all four were seen.
#pragma once

#include <array>

#include "engine/core/Component.h"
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

    void onStart() override;
    void onFrame() override;
    void dumpState(nlohmann::ordered_json& root) const override;

    // The line on show (-1 for none).
    int showing() const { return showing_; }

private:
    bool obstacleInView() const;
    bool pickupInView() const;
    bool gaugeFull() const;
    void show(int index);
    void keepUnder();

    eng::Ref<GameManager> gm_;
    std::array<bool, kLines> seen_{};  // shown in this run or an earlier one
    std::array<bool, kLines> due_{};   // its moment has come; it waits for the one on show
    float runTime_ = 0.0f;
    float left_ = 0.0f;
    int showing_ = -1;
};

}  // namespace game
