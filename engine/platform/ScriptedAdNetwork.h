// An ad network for tests: every load answers as scripted, and the test drives the
// advertisement (reward, close, paid value, ...). Like a real network, each completion
// and notification is delivered from a thread of its own; the call returns once it has
// been delivered, so a test knows exactly what is waiting for the frame thread.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdNetwork.h"

namespace eng {

class ScriptedRewardedAd : public RewardedAd {
public:
    explicit ScriptedRewardedAd(bool showable) : showable_(showable) {}

    bool canShow() const override { return showable_ && !destroyed_; }
    void show(std::function<void(const AdReward&)> onReward) override;
    void destroy() override { destroyed_ = true; }
    const AdResponseInfo* responseInfo() const override { return &info_; }
    std::string describe() const override;

    // Test side: each runs on another thread and returns when it has been delivered.
    void grantReward();
    void close();
    void paid(int64_t value, const std::string& currency);
    void impression();
    void click();
    void opened();
    void failToOpen(const std::string& message);

    bool shown() const { return showCount_ > 0; }
    int showCount() const { return showCount_; }
    bool destroyed() const { return destroyed_; }
    AdResponseInfo info_{"scripted-1", "scripted network"};

private:
    static void onOtherThread(const std::function<void()>& fn);
    bool showable_;
    bool destroyed_ = false;
    int showCount_ = 0;
    std::function<void(const AdReward&)> onReward_;
};

class ScriptedAdNetwork : public AdNetwork {
public:
    enum class Answer { Fill, NoFill, Fail };
    Answer answer = Answer::Fill;
    bool showable = true;  // what canShow() of the next advertisements says
    // When false, loads wait for deliverPendingLoads() (to test a request still loading).
    bool answerAtOnce = true;

    void initialize(std::function<void()> done) override;
    void loadRewarded(const std::string& adUnitId, const AdRequest& request, LoadCompletion completion) override;
    void deliverPendingLoads();

    int initializeCount = 0;
    int loadCount = 0;
    std::string lastAdUnitId;
    std::vector<std::shared_ptr<ScriptedRewardedAd>> ads;  // every advertisement handed out
    std::shared_ptr<ScriptedRewardedAd> lastAd() const { return ads.empty() ? nullptr : ads.back(); }
    // The thread ids the completions ran on (never the caller's).
    std::vector<std::thread::id> deliveryThreads;

private:
    void answerOne(const LoadCompletion& completion);
    std::vector<LoadCompletion> waiting_;
};

}  // namespace eng
