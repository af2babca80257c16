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
struct AdError;
}  // namespace eng

namespace game {

class RewardsAdManager : public eng::Component {
public:
    // The ad unit comes from whoever builds the service (the scene's builder; a test).
    explicit RewardsAdManager(std::string adUnitId = {});
    const char* className() const override { return "RewardsAdManager"; }
    inline static eng::Ref<RewardsAdManager> instance;

    // The network to use (a test's); empty: the one networkSource gives, asked at each use
    // so that a network installed later is the one used (the scene's builder sets it).
    eng::AdNetwork* network = nullptr;
    eng::AdNetwork& (*networkSource)() = nullptr;

    void onCreate() override;
    void onStart() override;
    // Hands the network's callbacks, queued by its own thread, to the game.
    void onFrame() override;
    void onDestroy() override;
    void LoadRewardedAd(std::function<void()> adComplete);
    void ShowRewardedAd();
    void dumpState(nlohmann::ordered_json& root) const override;

    enum class State { Idle, Loading, Showing, Shown };
    State state() const { return state_; }
    // Loads that ended without an advertisement since the service started.
    int failedLoads() const { return failedLoads_; }
    // Load requests made since the service started.
    int loadRequests() const { return loadRequests_; }
    const std::string& adUnitId() const { return _adUnitId; }
    const std::shared_ptr<eng::RewardedAd>& currentAd() const { return rewardedAd; }

private:
    struct LoadRequest;
    friend struct RewardsAdManagerProbe;  // the tests reach RegisterEventHandlers

    std::string _adUnitId;
    std::shared_ptr<eng::RewardedAd> rewardedAd;

    void RegisterEventHandlers(const std::shared_ptr<eng::RewardedAd>& ad);
    static void OnAdLoaded(const std::shared_ptr<LoadRequest>& request, std::shared_ptr<eng::RewardedAd> ad,
                           std::shared_ptr<eng::AdError> error);
    static void OnAdClosed(const std::shared_ptr<LoadRequest>& request);
    eng::AdNetwork& net();

    State state_ = State::Idle;
    std::string lastError_;
    int failedLoads_ = 0;
    int loadRequests_ = 0;
    bool duplicate_ = false;
};

}  // namespace game
