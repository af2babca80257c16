// The rewarded-video ad network as the game sees it: initialise, load an advertisement
// for an ad unit, show it, and the advertisement's notifications. A real network, the
// desktop simulation and the scripted test network all sit behind this interface.
//
// Threads: a network delivers its completions and notifications on a thread of its own.
// Whoever changes game state from them hands them to the frame thread first; FrameQueue
// is the one locked place for that.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

// A load request; the game sends a default one (no targeting options).
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    int code = 0;
    std::string message;
    std::string toString() const { return message; }
};

struct AdReward {
    std::string type = "continue";
    int64_t amount = 1;
};

// What the network tells about the source of a loaded advertisement.
struct AdResponseInfo {
    std::string responseId;
    std::string source;
    std::string toString() const { return "{ ResponseId: " + responseId + ", Source: " + source + " }"; }
};

// A loaded rewarded advertisement. Handlers may be added from the frame thread while the
// network calls them from its own thread; the lists are guarded here for that reason.
class RewardedAd {
public:
    using Handler = std::function<void()>;
    using PaidHandler = std::function<void(int64_t valueMicros, const std::string& currencyCode)>;
    using ErrorHandler = std::function<void(const AdError&)>;

    virtual ~RewardedAd() = default;

    virtual bool canShow() const = 0;
    // Opens the full-screen content; `onReward` runs when the user has earned the reward.
    // Called on the frame thread (a network's screens are built there).
    virtual void show(std::function<void(const AdReward&)> onReward) = 0;
    // Releases the advertisement; later notifications of it are dropped.
    virtual void destroy() = 0;
    virtual const AdResponseInfo* responseInfo() const = 0;
    // A short description of where the advertisement stands, for state dumps.
    virtual std::string describe() const = 0;

    void addPaidHandler(PaidHandler h);
    void addImpressionHandler(Handler h);
    void addClickHandler(Handler h);
    void addOpenedHandler(Handler h);
    void addClosedHandler(Handler h);
    void addFailedToOpenHandler(ErrorHandler h);

protected:
    // Called by the network implementations, on whatever thread they run.
    void notifyPaid(int64_t value, const std::string& currency);
    void notifyImpression();
    void notifyClick();
    void notifyOpened();
    void notifyClosed();
    void notifyFailedToOpen(const AdError& error);

private:
    template <class H>
    void append(std::vector<H>& list, H h);
    // Calls every handler of a list with `args`, on a copy taken under the lock.
    template <class H, class... Args>
    void fire(const std::vector<H>& list, const Args&... args) const;
    mutable std::mutex handlerMutex_;
    std::vector<PaidHandler> paid_;
    std::vector<Handler> impression_;
    std::vector<Handler> click_;
    std::vector<Handler> opened_;
    std::vector<Handler> closed_;
    std::vector<ErrorHandler> failedToOpen_;
};

class AdNetwork {
public:
    using LoadCompletion = std::function<void(std::shared_ptr<RewardedAd> ad, std::shared_ptr<AdError> error)>;

    virtual ~AdNetwork() = default;
    virtual void initialize(std::function<void()> done) = 0;
    // The completion runs once, on the network's thread: an advertisement and no error on
    // success, an error (and no advertisement) otherwise.
    virtual void loadRewarded(const std::string& adUnitId, const AdRequest& request, LoadCompletion completion) = 0;
    // Called from the frame thread every frame with the unscaled clock; networks that
    // schedule by the game's clock (the simulation) deliver what is due from here on.
    virtual void pump(double /*unscaledNow*/) {}

    // The network the game uses; set by the app (or a test) before a stage starts.
    static AdNetwork* current();
    static void setCurrent(AdNetwork* network);
};

// Work handed from other threads to the frame thread. post() may be called from any
// thread; drain() runs the queued work on the frame thread, in posting order.
class FrameQueue {
public:
    void post(std::function<void()> fn);
    // Runs what was queued before the call; work posted while draining waits for the next.
    void drain();
    size_t pending() const;
    void clear();

    static FrameQueue& shared();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
    std::atomic<bool> hasWork_{false};
};

}  // namespace eng
