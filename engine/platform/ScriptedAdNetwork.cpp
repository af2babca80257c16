// The scripted ad network of the tests.
#include "engine/platform/ScriptedAdNetwork.h"

namespace eng {

// Plays an ad network for tests by running each callback on a new thread and joining it at once,
// so the callback really crosses threads and yet is over when the call returns. Loads are answered
// directly or queued until deliverPendingLoads, and the advertisements handed out stay in a list
// for the test to drive. Since the caller is blocked in the join, a callback must not wait for a
// lock the caller holds.
void ScriptedRewardedAd::onOtherThread(const std::function<void()>& fn) {
    std::thread t(fn);
    t.join();
}

void ScriptedRewardedAd::show(std::function<void(const AdReward&)> onReward) {
    if (!canShow()) return;
    ++showCount_;
    onReward_ = std::move(onReward);
}

std::string ScriptedRewardedAd::describe() const {
    if (destroyed_) return "destroyed";
    return showCount_ > 0 ? "shown" : "loaded";
}

void ScriptedRewardedAd::grantReward() {
    onOtherThread([this] {
        if (onReward_) onReward_(AdReward{});
    });
}
void ScriptedRewardedAd::close() {
    onOtherThread([this] { notifyClosed(); });
}
void ScriptedRewardedAd::paid(int64_t value, const std::string& currency) {
    onOtherThread([this, value, currency] { notifyPaid(value, currency); });
}
void ScriptedRewardedAd::impression() {
    onOtherThread([this] { notifyImpression(); });
}
void ScriptedRewardedAd::click() {
    onOtherThread([this] { notifyClick(); });
}
void ScriptedRewardedAd::opened() {
    onOtherThread([this] { notifyOpened(); });
}
void ScriptedRewardedAd::failToOpen(const std::string& message) {
    onOtherThread([this, message] { notifyFailedToOpen(AdError{1, message}); });
}

void ScriptedAdNetwork::initialize(std::function<void()> done) {
    ++initializeCount;
    std::thread t([done] {
        if (done) done();
    });
    t.join();
}

void ScriptedAdNetwork::loadRewarded(const std::string& adUnitId, const AdRequest&, LoadCompletion completion) {
    ++loadCount;
    lastAdUnitId = adUnitId;
    if (answerAtOnce)
        answerOne(completion);
    else
        waiting_.push_back(std::move(completion));
}

void ScriptedAdNetwork::deliverPendingLoads() {
    std::vector<LoadCompletion> w;
    // Taken out first, so a load asked for by one of these completions joins the emptied queue
    // instead of disturbing the loop. Each answer follows the settings at delivery, not those at
    // the time of the request.
    w.swap(waiting_);
    for (auto& c : w) answerOne(c);
}

void ScriptedAdNetwork::answerOne(const LoadCompletion& completion) {
    std::shared_ptr<RewardedAd> ad;
    std::shared_ptr<AdError> error;
    if (answer == Answer::Fill) {
        auto scripted = std::make_shared<ScriptedRewardedAd>(showable);
        ads.push_back(scripted);
        ad = scripted;
    } else {
        error = std::make_shared<AdError>(
            AdError{answer == Answer::NoFill ? 3 : 2, answer == Answer::NoFill ? "No fill." : "Network error."});
    }
    std::thread::id* where = &deliveryThreads.emplace_back();
    std::thread t([&completion, ad, error, where] {
        *where = std::this_thread::get_id();
        if (completion) completion(ad, error);
    });
    t.join();
}

}  // namespace eng
