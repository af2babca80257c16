// The rewarded ad service: loads a rewarded video advertisement on request, shows it and
// calls the caller's completion once the advertisement has been closed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AdNetwork;
class RewardedAd;
}  // namespace eng

namespace game {

class RewardsAdManager : public eng::Component {
public:
    const char* className() const override { return "RewardsAdManager"; }
    inline static eng::Ref<RewardsAdManager> instance;

    void onCreate() override;
    void onStart() override;
    void LoadRewardedAd(std::function<void()> adComplete);
    void ShowRewardedAd();
    void dumpState(nlohmann::ordered_json& root) const override;
};

}  // namespace game
