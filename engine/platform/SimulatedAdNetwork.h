// The desktop's rewarded-video ad network: loads on a worker thread after a delay, fills,
// does not fill or fails as configured, and shows a mock advertisement as a full-screen
// overlay inside the game window (countdown on unscaled time, close control "ad-close").
// Builds without threads (the browser's) deliver on the frame thread instead, from the
// same queue and at the same pumps, so a run plays the same way in both.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/AdNetwork.h"

namespace eng {

enum class AdFill { Fill, NoFill, Fail };

// "fill", "nofill" or "fail"; anything else reads as fill and sets `ok` false.
AdFill parseAdFill(const std::string& text, bool* ok = nullptr);

// Who runs the network's deliveries: a worker thread of its own, as a real network's
// callbacks would arrive, or the frame thread inside pump() where there are no threads.
enum class AdDelivery { WorkerThread, FrameThread };

// The build's choice: FrameThread when it was built without thread support.
AdDelivery defaultAdDelivery();

struct SimulatedAdConfig {
    AdFill fill = AdFill::Fill;
    float loadDelay = 1.0f;  // seconds of unscaled game time until the load completes
    float adLength = 5.0f;   // seconds the advertisement runs before the reward is earned
    int64_t paidValueMicros = 1500;
    std::string currencyCode = "XTS";  // the code kept for testing: no money is involved
    int overlaySortOrder = 1000;       // above every canvas of the game
};

class SimulatedAdNetwork : public AdNetwork {
public:
    explicit SimulatedAdNetwork(SimulatedAdConfig config = {}, AdDelivery delivery = defaultAdDelivery());
    ~SimulatedAdNetwork() override;

    void setConfig(const SimulatedAdConfig& config);
    SimulatedAdConfig config() const;

    void initialize(std::function<void()> done) override;
    void loadRewarded(const std::string& adUnitId, const AdRequest& request, LoadCompletion completion) override;
    // Advances the network's clock; whatever is due is delivered (by the worker thread, or
    // here on the caller's) before this returns, so a run with a fixed frame time replays
    // the same way.
    void pump(double unscaledNow) override;

    // Runs `fn` on the delivering thread at the next pump (used by the advertisements).
    void deliverSoon(std::function<void()> fn);
    int loadsStarted() const { return loadsStarted_; }
    AdDelivery delivery() const { return delivery_; }

private:
    struct Job {
        double due;
        std::function<void()> fn;
    };
    void schedule(double due, std::function<void()> fn);
    void workerLoop();
    bool hasDueLocked() const;
    // Runs every due job, including those a delivery itself makes due; unlocks around
    // each batch so that deliveries may schedule more.
    void deliverDue(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<Job> jobs_;
    double clock_ = 0.0;
    uint64_t requested_ = 0;  // pumps that asked the worker to deliver
    uint64_t finished_ = 0;   // of those, the ones it has finished
    bool stop_ = false;
    SimulatedAdConfig config_;
    int loadsStarted_ = 0;
    AdDelivery delivery_;
    std::thread worker_;  // only with AdDelivery::WorkerThread
};

}  // namespace eng
