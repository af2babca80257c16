// The simulated ad network and its full-screen advertisement overlay.
#include "engine/platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>

#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Ui.h"

namespace eng {

// Plays a rewarded advertisement from load to close without a real network. Loads and
// notifications become jobs with a due time in one queue; pump() advances the clock and has the
// due ones run, on the worker thread or the caller's, before it returns. Showing an advertisement
// builds an overlay whose AdOverlay counts down on the frame thread and reports through earned()
// and closedByUser(), which queue the game's callbacks in turn. Advertisements keep a plain
// reference to the network, so it must outlive them.
AdFill parseAdFill(const std::string& text, bool* ok) {
    if (ok) *ok = true;
    if (text == "fill") return AdFill::Fill;
    if (text == "nofill") return AdFill::NoFill;
    if (text == "fail") return AdFill::Fail;
    if (ok) *ok = false;
    return AdFill::Fill;
}

namespace {

class SimulatedRewardedAd;

// The mock advertisement on screen. Runs on unscaled time: the game is stopped (time
// scale 0) while an advertisement for the continue is up.
class AdOverlay : public Component {
public:
    const char* className() const override { return "AdOverlay"; }
    // Weak, since a shared pointer here would keep the advertisement alive for as long as this
    // component exists.
    std::weak_ptr<SimulatedRewardedAd> ad;
    Ref<UiLabel> countdown;
    Ref<UiRect> progress;  // fill of the bar under the countdown
    float progressWidth = 0.0f;
    float length = 5.0f;
    float remaining = 5.0f;
    bool rewarded = false;
    // The countdown shows 1 or more, so -1 matches no value and the first frame writes the text.
    int shownSeconds = -1;
    std::string line;  // reused text of the countdown

    void onFrame() override;
    void close();
};

// One advertisement, which goes from Loaded to Showing to Closed, and to Destroyed from any state.
// Each queued notification holds a shared pointer to it, so it lives until that job has run or
// been discarded. This needs an owner of type shared_ptr, which loadRewarded() provides.
class SimulatedRewardedAd : public RewardedAd, public std::enable_shared_from_this<SimulatedRewardedAd> {
public:
    SimulatedRewardedAd(SimulatedAdNetwork& net, AdResponseInfo info, SimulatedAdConfig cfg)
        : net_(net), info_(std::move(info)), cfg_(std::move(cfg)) {}

    // Nothing sets Loaded again after show() has left it, so an advertisement appears once and a
    // second show() returns without a notification.
    bool canShow() const override { return state_ == State::Loaded && !destroyed_.load(); }

    void show(std::function<void(const AdReward&)> onReward) override {
        if (!canShow()) return;
        // This check comes before the state changes: the failure is reported through the queue and
        // the advertisement stays Loaded.
        if (!Engine::exists()) {
            fail("No window to show the advertisement in.");
            return;
        }
        state_ = State::Showing;
        onReward_ = std::move(onReward);
        buildOverlay(Engine::current());
        auto self = shared_from_this();
        // The overlay is up at once, but the game hears of it from the queue, in the order opened,
        // impression, paid. The flag is tested when the job runs because destroy() may have come
        // in between.
        net_.deliverSoon([self] {
            if (self->destroyed_) return;
            self->notifyOpened();
            self->notifyImpression();
            self->notifyPaid(self->cfg_.paidValueMicros, self->cfg_.currencyCode);
        });
    }

    void destroy() override {
        // Set first, so that jobs already in the queue find it and notify nobody. They may read it
        // on the worker thread while this runs on another, hence the atomic.
        destroyed_ = true;
        removeOverlay();
        state_ = State::Destroyed;
    }

    const AdResponseInfo* responseInfo() const override { return &info_; }

    std::string describe() const override {
        switch (state_) {
            case State::Loaded:
                return "loaded";
            case State::Showing: {
                const AdOverlay* o = overlay_ ? overlay_->getComponent<AdOverlay>() : nullptr;
                char buf[64];
                std::snprintf(buf, sizeof buf, "showing, %.1f s to the reward",
                              o ? std::max(0.0f, o->remaining) : 0.0f);
                return buf;
            }
            case State::Closed:
                return rewardEarned_ ? "closed, reward earned" : "closed before the reward";
            case State::Destroyed:
                return "destroyed";
        }
        return "?";
    }

    // From the overlay, on the frame thread.
    void earned() {
        // Kept for describe() only; the game learns of the reward from the queued job. A close
        // that follows is queued behind it, and jobs due together run in the order they were
        // added, so the reward arrives before the closed notification.
        rewardEarned_ = true;
        auto self = shared_from_this();
        net_.deliverSoon([self] {
            if (self->destroyed_) return;
            if (self->onReward_) self->onReward_(AdReward{});
        });
    }
    void closedByUser() {
        removeOverlay();
        state_ = State::Closed;
        auto self = shared_from_this();
        net_.deliverSoon([self] {
            if (!self->destroyed_) self->notifyClosed();
        });
    }

private:
    enum class State { Loaded, Showing, Closed, Destroyed };

    void fail(const std::string& why) {
        auto self = shared_from_this();
        AdError err{1, why};
        net_.deliverSoon([self, err] {
            if (!self->destroyed_) self->notifyFailedToOpen(err);
        });
    }

    void removeOverlay() {
        // The overlay may already be gone, or the engine itself at shutdown. Resetting the
        // reference makes a second call harmless, as when destroy() follows closedByUser().
        if (GameObject* o = overlay_.get(); o && Engine::exists()) Engine::current().destroy(o);
        overlay_.reset();
    }

    void buildOverlay(Engine& engine) {
        std::weak_ptr<SimulatedRewardedAd> weak = shared_from_this();
        const SimulatedAdConfig cfg = cfg_;
        ObjectTemplate tpl;
        tpl.name = "AdOverlay";
        tpl.build = [&engine, weak, cfg](GameObject& root) {
            auto& canvas = root.addComponent<Canvas>();
            canvas.sortOrder = cfg.overlaySortOrder;
            auto& rootRect = root.addComponent<UiRect>();
            rootRect.anchorMin = {0, 0};
            rootRect.anchorMax = {1, 1};
            rootRect.size = {0, 0};
            // The advertisement covers the game: no touch reaches a game button through it.
            auto& backdrop = root.addComponent<UiImage>();
            backdrop.color = Color(0.02f, 0.02f, 0.05f, 0.96f);
            backdrop.blocksTouches = true;

            // Both anchors are set to the same point of the parent, so the element keeps the given
            // size instead of stretching with the parent.
            auto place = [&engine](GameObject* parent, const char* name, Vec2 anchor, Vec2 pos,
                                   Vec2 size) -> GameObject& {
                GameObject& o = engine.createObject(name, parent);
                auto& r = o.addComponent<UiRect>();
                r.anchorMin = r.anchorMax = anchor;
                r.anchoredPosition = pos;
                r.size = size;
                return o;
            };
            // Top row: the tag and the close button; then the title on one line, the body on up
            // to two, the countdown and the bar, each in a band of its own.
            GameObject& card = place(&root, "Card", {0.5f, 0.5f}, {0, 0}, {1040, 640});
            auto& cardImage = card.addComponent<UiImage>();
            cardImage.color = Color(0.16f, 0.45f, 0.32f, 1);
            cardImage.shape.kind = ShapeKind::RoundedRect;
            cardImage.shape.cornerRadius = 0.06f;

            GameObject& tag = place(&card, "Tag", {0, 1}, {190, -78}, {320, 50});
            auto& tagLabel = tag.addComponent<UiLabel>();
            tagLabel.setText("Advertisement");
            tagLabel.fontSize = 28;
            tagLabel.setColor(Color(1, 1, 1, 0.7f));

            // With pivots in the middle the bands stay apart: the close button ends 176 above the
            // card's centre, the title spans 166 to 66, the body 55 to -55, the countdown -80 to
            // -140 and the bar -182 to -198. Check these when moving or resizing one of them.
            GameObject& title = place(&card, "Title", {0.5f, 0.5f}, {0, 116}, {980, 100});
            auto& titleLabel = title.addComponent<UiLabel>();
            titleLabel.setText("Sample Advertisement");
            titleLabel.fontSize = 72;
            titleLabel.bold = true;

            GameObject& body = place(&card, "Body", {0.5f, 0.5f}, {0, 0}, {940, 110});
            auto& bodyLabel = body.addComponent<UiLabel>();
            bodyLabel.setText("Grow a garden of glowing polygons. Plant, prune, share!");
            bodyLabel.fontSize = 40;

            GameObject& count = place(&card, "Countdown", {0.5f, 0.5f}, {0, -110}, {940, 60});
            auto& countLabel = count.addComponent<UiLabel>();
            countLabel.fontSize = 40;
            countLabel.setColor(Color(1.0f, 0.92f, 0.5f, 1));

            // A bar that fills as the advertisement runs towards its reward.
            constexpr float kBarWidth = 760.0f;
            GameObject& track = place(&card, "Progress", {0.5f, 0.5f}, {0, -190}, {kBarWidth, 16});
            auto& trackImage = track.addComponent<UiImage>();
            trackImage.color = Color(0.05f, 0.15f, 0.1f, 0.8f);
            trackImage.shape.kind = ShapeKind::RoundedRect;
            trackImage.shape.cornerRadius = 0.5f;
            GameObject& fill = place(&track, "Fill", {0, 0.5f}, {0, 0}, {0, 16});
            // With the pivot on the left edge, onFrame() only has to widen the fill and it grows
            // to the right from the start of the track.
            fill.getComponent<UiRect>()->pivot = {0, 0.5f};
            auto& fillImage = fill.addComponent<UiImage>();
            fillImage.color = Color(1.0f, 0.92f, 0.5f, 1);
            fillImage.shape.kind = ShapeKind::RoundedRect;
            fillImage.shape.cornerRadius = 0.5f;

            GameObject& close = place(&card, "Close", {1, 1}, {-112, -78}, {200, 132});
            // A finger's width (48 CSS pixels) on a small, dense screen.
            close.getComponent<UiRect>()->minCssSize = {48, 48};
            auto& closeImage = close.addComponent<UiImage>();
            closeImage.color = Color(0.08f, 0.08f, 0.1f, 0.9f);
            closeImage.shape.kind = ShapeKind::RoundedRect;
            auto& closeLabel = close.addComponent<UiLabel>();
            closeLabel.setText("Close");
            closeLabel.fontSize = 36;
            auto& overlay = root.addComponent<AdOverlay>();
            overlay.ad = weak;
            overlay.countdown = &countLabel;
            overlay.progress = fill.getComponent<UiRect>();
            overlay.progressWidth = kBarWidth;
            overlay.length = cfg.adLength;
            overlay.remaining = cfg.adLength;
            auto& button = close.addComponent<UiButton>();
            button.control = "ad-close";
            Ref<AdOverlay> ov = &overlay;
            button.onPress = [ov] {
                if (ov) ov->close();
            };
        };
        overlay_ = &engine.instantiate(tpl);
    }

    SimulatedAdNetwork& net_;
    AdResponseInfo info_;
    SimulatedAdConfig cfg_;
    State state_ = State::Loaded;
    std::function<void(const AdReward&)> onReward_;
    std::atomic<bool> destroyed_{false};
    bool rewardEarned_ = false;
    Ref<GameObject> overlay_;
};

void AdOverlay::onFrame() {
    if (!rewarded) {
        remaining -= engine().unscaledDeltaTime();
        if (progress) {
            const float done = length > 0.0f ? 1.0f - std::max(0.0f, remaining) / length : 1.0f;
            // With 2 of 5 seconds left, done is 0.6 and the fill is 456 of the track's 760 units
            // wide. A length of zero counts as done and is never divided by.
            progress->size.x = progressWidth * std::min(1.0f, done);
        }
        if (remaining <= 0.0f) {
            // Stops the countdown for good, so earned() is called once. The overlay stays up until
            // the player presses Close.
            rewarded = true;
            if (auto a = ad.lock()) a->earned();
            if (countdown) countdown->setText("Reward earned. Close the advertisement to go on.");
            return;
        }
    }
    if (rewarded || !countdown) return;
    // Rounded up, so 4.2 seconds left reads as 5 and the last second reads as 1; zero is never
    // shown, since that case returned above.
    int secs = static_cast<int>(std::ceil(remaining));
    // The label is touched only when the whole second changes, not on every frame.
    if (secs == shownSeconds) return;
    shownSeconds = secs;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "Reward in %d s", secs);
    line.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    countdown->setText(line);
}

void AdOverlay::close() {
    if (auto a = ad.lock()) a->closedByUser();
}

}  // namespace

AdDelivery defaultAdDelivery() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return AdDelivery::FrameThread;  // starting a std::thread would abort
#else
    return AdDelivery::WorkerThread;
#endif
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdConfig config, AdDelivery delivery)
    : config_(std::move(config)), delivery_(delivery) {
    // Started in the constructor's body, when the mutex, the conditions and the queue that
    // workerLoop() uses have all been constructed.
    if (delivery_ == AdDelivery::WorkerThread) worker_ = std::thread([this] { workerLoop(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changed under the mutex so that the worker cannot miss it between testing its condition
        // and going to sleep. A batch being delivered is finished first; jobs that are not yet due
        // are discarded with the queue.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void SimulatedAdNetwork::setConfig(const SimulatedAdConfig& config) {
    std::lock_guard<std::mutex> lock(mutex_);
    config_ = config;
}

SimulatedAdConfig SimulatedAdNetwork::config() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return config_;
}

void SimulatedAdNetwork::initialize(std::function<void()> done) {
    double now;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now = clock_;
    }
    // Due at the current clock, so `done` runs in a pump and not inside this call.
    schedule(now, [done] {
        if (done) done();
    });
}

void SimulatedAdNetwork::loadRewarded(const std::string& adUnitId, const AdRequest&, LoadCompletion completion) {
    SimulatedAdConfig cfg;
    double due;
    int serial;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The request keeps its own copy of the configuration, so a later setConfig() affects only
        // later loads, not this one or its advertisement.
        cfg = config_;
        // With the clock at 12.0 and a delay of 1.0, the load completes at the first pump that
        // reaches 13.0. A negative delay counts as none.
        due = clock_ + std::max(0.0f, cfg.loadDelay);
        serial = ++loadsStarted_;
    }
    // The completion gets either an advertisement or an error, and the other pointer is null.
    schedule(due, [this, adUnitId, cfg, serial, completion] {
        if (!completion) return;
        if (cfg.fill == AdFill::NoFill) {
            completion(nullptr, std::make_shared<AdError>(AdError{3, "No fill."}));
            return;
        }
        if (cfg.fill == AdFill::Fail) {
            completion(nullptr, std::make_shared<AdError>(AdError{2, "Network error."}));
            return;
        }
        AdResponseInfo info{"sim-" + std::to_string(serial), "simulated network, unit " + adUnitId};
        completion(std::make_shared<SimulatedRewardedAd>(*this, std::move(info), cfg), nullptr);
    });
}

void SimulatedAdNetwork::deliverSoon(std::function<void()> fn) {
    double now;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        now = clock_;
    }
    // Called after the lock above is released, because schedule() takes the same mutex and it is
    // not recursive.
    schedule(now, std::move(fn));
}

// Only stores the job and wakes nobody: delivery starts from pump(), which keeps it tied to the
// game's clock.
void SimulatedAdNetwork::schedule(double due, std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({due, std::move(fn)});
}

// The caller must hold mutex_.
bool SimulatedAdNetwork::hasDueLocked() const {
    return std::any_of(jobs_.begin(), jobs_.end(), [this](const Job& j) { return j.due <= clock_; });
}

// In worker mode the caller sleeps until the deliveries are done, so it must not hold a lock that
// a callback needs, and a callback must not call pump(), which could wait for itself.
void SimulatedAdNetwork::pump(double unscaledNow) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The clock never runs backwards: after 5.0, a call with 4.8 leaves it at 5.0.
    clock_ = std::max(clock_, unscaledNow);
    if (!hasDueLocked()) return;
    if (delivery_ == AdDelivery::FrameThread) {
        deliverDue(lock);
        return;
    }
    uint64_t ticket = ++requested_;
    wake_.notify_all();
    // Waiting releases the mutex, which the worker needs to take the jobs. The ticket ties this
    // wait to its own request, and stop_ ends it at shutdown.
    done_.wait(lock, [&] { return finished_ >= ticket || stop_; });
}

void SimulatedAdNetwork::deliverDue(std::unique_lock<std::mutex>& lock) {
    // Tested again after each batch, so a job that a callback adds with deliverSoon() runs in the
    // same pump. A job that always queued itself again this way would keep the pump from ending.
    while (hasDueLocked()) {
        std::vector<Job> due;
        // Jobs that still wait move to the front and due ones to the back, both in the order they
        // were added. At clock 3, jobs due at 2.5, 4 and 1 leave the one for 4 queued and run 2.5,
        // then 1: order of adding decides, not due time.
        auto split = std::stable_partition(jobs_.begin(), jobs_.end(), [this](const Job& j) { return j.due > clock_; });
        std::move(split, jobs_.end(), std::back_inserter(due));
        jobs_.erase(split, jobs_.end());
        // The batch has left jobs_ by now, so callbacks can lock the mutex and add to the queue
        // without disturbing the loop below.
        lock.unlock();
        for (Job& j : due) j.fn();
        lock.lock();
    }
}

void SimulatedAdNetwork::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The counters carry the request, so one made before the worker reaches this wait is not
        // lost.
        wake_.wait(lock, [&] { return stop_ || finished_ < requested_; });
        if (stop_) break;
        deliverDue(lock);
        // Takes the latest count rather than adding one: nothing is due any more and the lock is
        // held, so requests made during the delivery are served as well.
        finished_ = requested_;
        done_.notify_all();
    }
    // Releases a pump() that is still waiting when the worker stops.
    finished_ = requested_;
    done_.notify_all();
}

}  // namespace eng
