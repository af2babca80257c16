// The rewarded ad service over the game's ad-network interface. The network answers on
// its own thread; every answer is queued for the frame thread before it touches the game.
#include "game/screen/RewardsAdManager.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdNetwork.h"
#include "game/run/GameManager.h"

namespace game {

namespace {
void logOnFrameThread(eng::LogLevel level, std::string line) {
    // The log is the frame thread's too: notifications only queue their line.
    eng::FrameQueue::shared().post([level, line = std::move(line)] { eng::Log::write(level, line); });
}

const char* stateName(RewardsAdManager::State s) {
    switch (s) {
        case RewardsAdManager::State::Idle:
            return "Idle";
        case RewardsAdManager::State::Loading:
            return "Loading";
        case RewardsAdManager::State::Showing:
            return "Showing";
        case RewardsAdManager::State::Shown:
            return "Shown";
    }
    return "?";
}
}  // namespace

// What one load request keeps for its callbacks: the service and the caller's completion.
struct RewardsAdManager::LoadRequest {
    eng::Ref<RewardsAdManager> service;
    std::function<void()> adComplete;
    bool completed = false;  // the completion runs at most once per request
};

RewardsAdManager::RewardsAdManager(std::string adUnitId) : _adUnitId(std::move(adUnitId)) {}

eng::AdNetwork& RewardsAdManager::net() {
    if (network) return *network;
    if (networkSource) return networkSource();
    eng::AdNetwork* current = eng::AdNetwork::current();
    if (!current) {
        // A builder that made the service without a network: there is no sound way on.
        eng::Log::error("RewardsAdManager: built without an ad network; set network or networkSource");
        std::abort();
    }
    return *current;
}

void RewardsAdManager::onCreate() {
    if (instance && instance.get() != this) {
        duplicate_ = true;
        engine().destroy(this);
        return;
    }
    instance = this;
}

void RewardsAdManager::onStart() {
    if (duplicate_) return;
    net().initialize([] {});
}

namespace {
// The only reason to show an advertisement is the run's one continue. Once the player has
// taken the free continue instead (the offer stays pressable while the advertisement
// loads), an advertisement would open, or stay, over a game that is running again.
bool continueAlreadyTaken() {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->continueCheck;
}
}  // namespace

void RewardsAdManager::onFrame() {
    net().pump(engine().unscaledTime());
    eng::FrameQueue::shared().drain();
    if (state_ == State::Showing && continueAlreadyTaken()) {
        eng::Log::info("Rewarded ad withdrawn: the run has already continued.");
        if (rewardedAd) rewardedAd->destroy();
        rewardedAd.reset();
        state_ = State::Idle;
    }
}

void RewardsAdManager::onDestroy() {
    if (duplicate_) return;
    // The advertisement goes with the scene that asked for it.
    if (rewardedAd) rewardedAd->destroy();
    rewardedAd.reset();
}

void RewardsAdManager::LoadRewardedAd(std::function<void()> adComplete) {
    if (rewardedAd) {
        rewardedAd->destroy();
        rewardedAd.reset();
    }
    eng::Log::info("Loading the rewarded ad.");
    ++loadRequests_;
    state_ = State::Loading;
    auto request = std::make_shared<LoadRequest>();
    request->service = this;
    request->adComplete = std::move(adComplete);
    net().loadRewarded(_adUnitId, eng::AdRequest{},
                       [request](std::shared_ptr<eng::RewardedAd> ad, std::shared_ptr<eng::AdError> error) {
                           eng::FrameQueue::shared().post([request, ad = std::move(ad), error = std::move(error)] {
                               OnAdLoaded(request, ad, error);
                           });
                       });
}

void RewardsAdManager::OnAdLoaded(const std::shared_ptr<LoadRequest>& request, std::shared_ptr<eng::RewardedAd> ad,
                                  std::shared_ptr<eng::AdError> error) {
    RewardsAdManager* self = request->service.get();
    if (!self) {
        // The stage that asked has gone: nobody is waiting for this advertisement.
        if (ad) ad->destroy();
        return;
    }
    if (!ad || error) {
        std::string why = error ? error->toString() : std::string();
        eng::Log::error("Rewarded ad failed to load an ad with error : " + why);
        self->lastError_ = why;
        ++self->failedLoads_;
        self->state_ = State::Idle;
        return;
    }
    const eng::AdResponseInfo* info = ad->responseInfo();
    eng::Log::info("Rewarded ad loaded with response : " + (info ? info->toString() : std::string()));
    if (continueAlreadyTaken()) {
        eng::Log::info("Rewarded ad withdrawn: the run has already continued.");
        ad->destroy();
        if (self->state_ == State::Loading) self->state_ = State::Idle;
        return;
    }
    // Two requests in flight (the continue pressed twice while loading) must not put two
    // advertisements on screen: the newer one replaces the one shown before it.
    if (self->rewardedAd && self->rewardedAd != ad) self->rewardedAd->destroy();
    self->rewardedAd = ad;
    self->state_ = State::Showing;
    self->ShowRewardedAd();
    ad->addClosedHandler([request] { eng::FrameQueue::shared().post([request] { OnAdClosed(request); }); });
}

void RewardsAdManager::OnAdClosed(const std::shared_ptr<LoadRequest>& request) {
    RewardsAdManager* self = request->service.get();
    if (!self) return;  // the run that asked for the continue is gone with its scene
    eng::Log::info("Rewarded ad closed the full screen content.");
    self->state_ = State::Shown;
    if (request->completed) return;
    request->completed = true;
    if (request->adComplete) request->adComplete();
}

void RewardsAdManager::ShowRewardedAd() {
    if (!rewardedAd || !rewardedAd->canShow()) return;
    rewardedAd->show([](const eng::AdReward&) { logOnFrameThread(eng::LogLevel::Info, "RewardsComplete"); });
}

void RewardsAdManager::RegisterEventHandlers(const std::shared_ptr<eng::RewardedAd>& ad) {
    if (!ad) return;
    ad->addPaidHandler([](int64_t value, const std::string& currency) {
        logOnFrameThread(eng::LogLevel::Info, "보상형 광고 수익 발생: " + std::to_string(value) + " " + currency + ".");
    });
    ad->addImpressionHandler([] { logOnFrameThread(eng::LogLevel::Info, "보상형 광고 노출이 기록되었습니다."); });
    ad->addClickHandler([] { logOnFrameThread(eng::LogLevel::Info, "보상형 광고가 클릭되었습니다."); });
    ad->addOpenedHandler([] { logOnFrameThread(eng::LogLevel::Info, "보상형 광고가 전체 화면 콘텐츠를 열었습니다."); });
    ad->addClosedHandler([] { logOnFrameThread(eng::LogLevel::Info, "보상형 광고가 전체 화면 콘텐츠를 닫았습니다."); });
    ad->addFailedToOpenHandler([](const eng::AdError& error) {
        logOnFrameThread(eng::LogLevel::Error,
                         "보상형 광고가 전체 화면 콘텐츠를 여는 데 실패했습니다: " + error.toString());
    });
}

void RewardsAdManager::dumpState(nlohmann::ordered_json& root) const {
    nlohmann::ordered_json j;
    j["state"] = stateName(state_);
    j["adUnitId"] = _adUnitId;
    j["advertisement"] = rewardedAd ? nlohmann::ordered_json(rewardedAd->describe()) : nlohmann::ordered_json();
    j["lastError"] = lastError_;
    j["queued"] = eng::FrameQueue::shared().pending();
    root["RewardsAdManager"] = j;
}

}  // namespace game
