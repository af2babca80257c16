// Advertisement notification lists, the current network and the frame-thread queue.
#include "engine/platform/AdNetwork.h"

namespace eng {

namespace {
// Holds the pointer to the network in use, keeps a handler list per kind of advertisement
// notification, and queues work from other threads for the frame thread. Adding a handler and
// firing a list take the same mutex, but the handlers run with it released. The queue works
// likewise: posting appends under a lock, and draining takes the whole batch out under that lock
// and runs it afterwards.
AdNetwork* gCurrent = nullptr;
}

AdNetwork* AdNetwork::current() {
    return gCurrent;
}
// The pointer is not owned: the network must outlive its time as the current one.
void AdNetwork::setCurrent(AdNetwork* network) {
    gCurrent = network;
}

// ---- RewardedAd handler lists ----------------------------------------------------------

template <class H>
void RewardedAd::append(std::vector<H>& list, H h) {
    std::lock_guard<std::mutex> lock(handlerMutex_);
    list.push_back(std::move(h));
}

// The loop walks the copy, so a handler added by another handler is first called at the next
// notification of that kind.
template <class H, class... Args>
void RewardedAd::fire(const std::vector<H>& list, const Args&... args) const {
    std::vector<H> copy;
    {
        // Handlers run outside the lock, so one of them may add another without deadlock.
        std::lock_guard<std::mutex> lock(handlerMutex_);
        copy = list;
    }
    for (auto& h : copy) h(args...);
}

void RewardedAd::addPaidHandler(PaidHandler h) { append(paid_, std::move(h)); }
void RewardedAd::addImpressionHandler(Handler h) { append(impression_, std::move(h)); }
void RewardedAd::addClickHandler(Handler h) { append(click_, std::move(h)); }
void RewardedAd::addOpenedHandler(Handler h) { append(opened_, std::move(h)); }
void RewardedAd::addClosedHandler(Handler h) { append(closed_, std::move(h)); }
void RewardedAd::addFailedToOpenHandler(ErrorHandler h) { append(failedToOpen_, std::move(h)); }

void RewardedAd::notifyPaid(int64_t value, const std::string& currency) { fire(paid_, value, currency); }
void RewardedAd::notifyImpression() { fire(impression_); }
void RewardedAd::notifyClick() { fire(click_); }
void RewardedAd::notifyOpened() { fire(opened_); }
void RewardedAd::notifyClosed() { fire(closed_); }
void RewardedAd::notifyFailedToOpen(const AdError& error) { fire(failedToOpen_, error); }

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
        // The swap moves no function objects and leaves queue_ with the emptied vector of the last
        // drain. With A and B queued, a C posted by A lands in queue_ and waits for the next
        // drain.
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

// Drops only what is still in queue_; called from a function being drained, it does not stop the
// rest of that batch.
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
