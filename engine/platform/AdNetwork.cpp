// Advertisement notification lists, the current network and the frame-thread queue.
#include "engine/platform/AdNetwork.h"

namespace eng {

namespace {
AdNetwork* gCurrent = nullptr;
}

AdNetwork* AdNetwork::current() {
    return gCurrent;
}
void AdNetwork::setCurrent(AdNetwork* network) {
    gCurrent = network;
}

// ---- RewardedAd handler lists ----------------------------------------------------------

template <class H>
std::vector<H> RewardedAd::copyOf(const std::vector<H>& list) const {
    // Handlers run outside the lock, so one of them may add another without deadlock.
    std::lock_guard<std::mutex> lock(handlerMutex_);
    return list;
}

void RewardedAd::addPaidHandler(PaidHandler h) {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    paid_.push_back(std::move(h));
}
void RewardedAd::addImpressionHandler(Handler h) {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    impression_.push_back(std::move(h));
}
void RewardedAd::addClickHandler(Handler h) {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    click_.push_back(std::move(h));
}
void RewardedAd::addOpenedHandler(Handler h) {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    opened_.push_back(std::move(h));
}
void RewardedAd::addClosedHandler(Handler h) {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    closed_.push_back(std::move(h));
}
void RewardedAd::addFailedToOpenHandler(ErrorHandler h) {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    failedToOpen_.push_back(std::move(h));
}

void RewardedAd::notifyPaid(int64_t value, const std::string& currency) {
    for (auto& h : copyOf(paid_)) h(value, currency);
}
void RewardedAd::notifyImpression() {
    for (auto& h : copyOf(impression_)) h();
}
void RewardedAd::notifyClick() {
    for (auto& h : copyOf(click_)) h();
}
void RewardedAd::notifyOpened() {
    for (auto& h : copyOf(opened_)) h();
}
void RewardedAd::notifyClosed() {
    for (auto& h : copyOf(closed_)) h();
}
void RewardedAd::notifyFailedToOpen(const AdError& error) {
    for (auto& h : copyOf(failedToOpen_)) h(error);
}

// ---- FrameQueue -------------------------------------------------------------------------

void FrameQueue::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
    hasWork_.store(true, std::memory_order_release);
}

void FrameQueue::drain() {
    // Most frames have nothing queued: skip the lock then.
    if (!hasWork_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.swap(queue_);
        hasWork_.store(false, std::memory_order_release);
    }
    for (auto& fn : running_)
        if (fn) fn();
    running_.clear();
}

size_t FrameQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void FrameQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
    hasWork_.store(false, std::memory_order_release);
}

FrameQueue& FrameQueue::shared() {
    static FrameQueue q;
    return q;
}

}  // namespace eng
