// The rewarded ad service over the scripted network (callbacks from other threads) and
// the simulated desktop network with its overlay.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <thread>
#include <utility>

#include "MenuFixture.h"
#include "content/Scenes.h"
#include "engine/core/Controls.h"
#include "engine/core/Log.h"
#include "engine/platform/ScriptedAdNetwork.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPointer.h"
#include "game/screen/RewardsAdManager.h"

using namespace menu_test;
using game::RewardsAdManager;

namespace game {
// Reaches the logging handlers that the load and show flow does not attach.
struct RewardsAdManagerProbe {
    // Adds these handlers on top of the ones the flow attached when it showed the advertisement,
    // so an event both sets listen to, such as the closing, logs one line from each.
    static void attach(RewardsAdManager& m, const std::shared_ptr<eng::RewardedAd>& ad) { m.RegisterEventHandlers(ad); }
};
}  // namespace game

namespace {

// These texts must match the service's log output exactly. The loaded line is the exception: the
// response info follows its prefix, so tests append the advertisement's info_ string before
// comparing.
const char* const kLoading = "Loading the rewarded ad.";
const char* const kLoadedPrefix = "Rewarded ad loaded with response : ";
const char* const kClosed = "Rewarded ad closed the full screen content.";
const char* const kReward = "RewardsComplete";

// A live service over a network of type Net, started (its start initialises the network).
template <class Net>
struct ServiceRig {
    // Members are destroyed in reverse order, so the log capture ends first, then the network
    // goes, and the engine last. The capture also starts after the engine and network are
    // constructed, so nothing logged while those two are built is recorded.
    eng::Engine e;
    Net net;
    eng::ScopedLogCapture log;
    RewardsAdManager* ads = nullptr;
    int completions = 0;

    // Forwards its arguments to the network's constructor: AdRig passes none, SimRig passes a
    // configuration and a delivery mode.
    template <class... NetArgs>
    explicit ServiceRig(NetArgs&&... netArgs) : net(std::forward<NetArgs>(netArgs)...) {
        // The queue is shared by the whole process. Work left by an earlier test would otherwise
        // run in this rig's first frame, against objects that no longer exist.
        eng::FrameQueue::shared().clear();
        ads = &e.createObject("RewardsAdManager").addComponent<RewardsAdManager>();
        // The network has to be set before the first frame, because that frame runs the service's
        // start, which initialises it.
        ads->network = &net;
        e.frame(kDt);
    }
};

struct AdRig : ServiceRig<eng::ScriptedAdNetwork> {
    std::thread::id completionThread;

    // The completion notes the thread it runs on as well as counting, so a test can prove that the
    // continue reaches the game on the frame thread although the network answers from another one.
    // The callback holds this, so the rig must outlive the request.
    void request() {
        ads->LoadRewardedAd([this] {
            ++completions;
            completionThread = std::this_thread::get_id();
        });
    }
    // Asks for an advertisement and lets the frame thread take the network's answer.
    std::shared_ptr<eng::ScriptedRewardedAd> requestAndStep() {
        request();
        e.frame(kDt);
        return net.lastAd();
    }
    // The user closes the advertisement; the frame thread takes the news. The completions so far.
    int closeAndStep(const std::shared_ptr<eng::ScriptedRewardedAd>& ad) {
        ad->close();
        e.frame(kDt);
        return completions;
    }
    // The service's own lines, in order, with their level.
    std::vector<std::string> lines() const {
        // Keeps the lines of the flow and, by the Korean prefix, those of the logging handlers,
        // and drops whatever else the engine logs. The level becomes a letter: an error gives "E
        // ", every other level gives "I ", so a warning would look like an information line here.
        std::vector<std::string> out;
        for (const auto& entry : log.sink.entries) {
            const std::string& t = entry.text;
            if (t == kLoading || t == kClosed || t == kReward || t.rfind("Rewarded ad", 0) == 0 ||
                t.rfind("보상형", 0) == 0)
                out.push_back((entry.level == eng::LogLevel::Error ? "E " : "I ") + t);
        }
        return out;
    }
};

}  // namespace

// Runs two requests in a row for each kind of failure, which shows that a failed load leaves the
// service ready to ask again. The expected log is therefore the pair of loading and failure lines
// twice, in that order.
TEST(RewardsAdManager, LoadFailuresLogAndNeverComplete) {
    struct Case {
        eng::ScriptedAdNetwork::Answer answer;
        const char* error;
    } cases[] = {{eng::ScriptedAdNetwork::Answer::NoFill, "No fill."},
                 {eng::ScriptedAdNetwork::Answer::Fail, "Network error."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        AdRig rig;
        rig.net.answer = c.answer;
        for (int attempt = 0; attempt < 2; ++attempt) {
            rig.request();
            // The scripted network has already answered when request() returns, so the delivering
            // thread can be checked before any frame has run. The log still ends with the loading
            // line at that point, since the failure is handled in the next frame.
            ASSERT_NE(rig.net.deliveryThreads.back(), std::this_thread::get_id()) << "delivered from another thread";
            // The answer waits for the frame thread.
            EXPECT_EQ(rig.lines().back(), std::string("I ") + kLoading);
            rig.e.frame(kDt);
        }
        const std::string fail = std::string("E Rewarded ad failed to load an ad with error : ") + c.error;
        EXPECT_EQ(rig.lines(),
                  (std::vector<std::string>{std::string("I ") + kLoading, fail, std::string("I ") + kLoading, fail}));
        // One more frame with nothing requested: a completion or a retry queued by the failure
        // would show up here. The load count of 2 confirms one load per request.
        rig.e.frame(kDt);
        EXPECT_EQ(rig.completions, 0);
        EXPECT_EQ(rig.ads->currentAd(), nullptr);
        EXPECT_EQ(rig.net.loadCount, 2);
        EXPECT_EQ(rig.net.lastAdUnitId, rig.ads->adUnitId());
    }
}

// The reward is not granted in this test, yet the completion runs: it hangs on the closing of the
// advertisement. Exactly three lines are expected, loading, loaded and closed, with no reward line
// between them.
TEST(RewardsAdManager, AdvertisementClosedBeforeTheRewardStillCompletes) {
    AdRig rig;
    auto ad = rig.requestAndStep();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->shown());
    EXPECT_EQ(rig.ads->state(), RewardsAdManager::State::Showing);
    // Closing only queues the news. The count is read once before the frame and once after it, to
    // pin down where the completion runs.
    ad->close();
    EXPECT_EQ(rig.completions, 0) << "not before the frame thread has taken it";
    rig.e.frame(kDt);
    EXPECT_EQ(rig.completions, 1);
    EXPECT_EQ(rig.completionThread, std::this_thread::get_id());
    std::vector<std::string> lines = rig.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string("I ") + kLoading);
    EXPECT_EQ(lines[1], std::string("I ") + kLoadedPrefix + ad->info_.toString());
    EXPECT_EQ(lines[2], std::string("I ") + kClosed);
    EXPECT_EQ(rig.ads->state(), RewardsAdManager::State::Shown);
    EXPECT_EQ(rig.ads->currentAd(), ad) << "the closed advertisement is kept until the next request";
    // A network that reports the closing twice does not continue twice.
    EXPECT_EQ(rig.closeAndStep(ad), 1);
}

TEST(RewardsAdManager, SuccessfulRequestLogsInOrder) {
    AdRig rig;
    auto ad = rig.requestAndStep();
    ASSERT_NE(ad, nullptr);
    ad->grantReward();
    rig.e.frame(kDt);
    EXPECT_EQ(rig.completions, 0) << "the reward alone does not continue";
    EXPECT_EQ(rig.closeAndStep(ad), 1);
    EXPECT_EQ(rig.lines(), (std::vector<std::string>{std::string("I ") + kLoading,
                                                     std::string("I ") + kLoadedPrefix + ad->info_.toString(),
                                                     std::string("I ") + kReward, std::string("I ") + kClosed}));

    // The next request destroys the shown advertisement first.
    rig.request();
    // Checked before the next frame, so the old advertisement must be destroyed within the request
    // itself and not when the new answer arrives.
    EXPECT_TRUE(ad->destroyed());
    rig.e.frame(kDt);
    EXPECT_NE(rig.net.lastAd(), ad);
    // The frame has taken the second answer, so the dump describes the new advertisement: on
    // screen and not yet closed.
    nlohmann::ordered_json dump;
    rig.ads->dumpState(dump);
    EXPECT_EQ(dump["RewardsAdManager"]["state"], "Showing");
    EXPECT_EQ(dump["RewardsAdManager"]["advertisement"], "shown");
}

TEST(RewardsAdManager, AnAdvertisementThatCannotShowGoesNowhere) {
    AdRig rig;
    // The load succeeds but the advertisement refuses to show. The two lines expected at the end
    // are loading and loaded; the later failure to open adds no line and no completion.
    rig.net.showable = false;
    auto ad = rig.requestAndStep();
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(ad->shown());
    // A failure to open reaches no handler of the flow either.
    ad->failToOpen("Ad not ready.");
    rig.e.frame(kDt);
    EXPECT_EQ(rig.completions, 0);
    EXPECT_EQ(rig.lines().size(), 2u);
}

TEST(RewardsAdManager, AnswersForAStageThatHasGoneAreDropped) {
    AdRig rig;
    // Holds the answer back until deliverPendingLoads(), which lets the test remove the service
    // while its request is still open.
    rig.net.answerAtOnce = false;
    rig.request();
    // The frame that follows carries out the destruction, so the answer arrives when its requester
    // is gone. From then on rig.ads must not be used; the rest of the test works with the new
    // service.
    rig.e.destroy(&rig.ads->gameObject());
    rig.e.frame(kDt);
    rig.net.deliverPendingLoads();
    // A later stage's service drains the queue; the old request's answer is dropped.
    auto& next = rig.e.createObject("Next").addComponent<RewardsAdManager>();
    next.network = &rig.net;
    step(rig.e, 2);
    EXPECT_EQ(RewardsAdManager::instance.get(), &next);
    ASSERT_NE(rig.net.lastAd(), nullptr);
    // Dropping the answer includes destroying the advertisement that came with it. The new service
    // must not show it either, and the old completion must not run.
    EXPECT_TRUE(rig.net.lastAd()->destroyed());
    EXPECT_FALSE(rig.net.lastAd()->shown());
    EXPECT_EQ(rig.completions, 0);
}

TEST(RewardsAdManager, TwoRequestsInFlightShowOneAdvertisementAtATime) {
    AdRig rig;
    rig.net.answerAtOnce = false;
    rig.request();
    rig.request();
    // Both answers are queued before a single frame takes them, in request order. The first
    // advertisement is replaced by the second within that frame, so only the second remains to be
    // closed.
    rig.net.deliverPendingLoads();
    rig.e.frame(kDt);
    ASSERT_EQ(rig.net.ads.size(), 2u);
    auto first = rig.net.ads[0], second = rig.net.ads[1];
    EXPECT_TRUE(first->destroyed()) << "replaced by the newer one";
    EXPECT_FALSE(second->destroyed());
    EXPECT_EQ(rig.ads->currentAd(), second);
    // Two requests were made but one completion is expected: the replaced advertisement does not
    // continue the game.
    EXPECT_EQ(rig.closeAndStep(second), 1);
}

// The duplicate takes itself off its object during the frame. The object must survive, since it
// may carry other components, and the shared instance must still be the first service.
TEST(RewardsAdManager, SecondServiceRemovesItselfOnly) {
    AdRig rig;
    eng::GameObject& other = rig.e.createObject("Other");
    auto* second = &other.addComponent<RewardsAdManager>();
    (void)second;
    rig.e.frame(kDt);
    EXPECT_EQ(RewardsAdManager::instance.get(), rig.ads);
    EXPECT_EQ(other.getComponent<RewardsAdManager>(), nullptr);
    EXPECT_FALSE(other.isBeingDestroyed());
    EXPECT_EQ(rig.net.initializeCount, 1);
}

TEST(RewardsAdManager, EventHandlerLinesIncludingThePaidValue) {
    AdRig rig;
    auto ad = rig.requestAndStep();
    ASSERT_NE(ad, nullptr);
    game::RewardsAdManagerProbe::attach(*rig.ads, ad);
    ad->opened();
    ad->impression();
    // The amount is larger than 32 bits can hold (4294967296 is the limit of an unsigned one), so
    // the line comes out right only if the value stays 64 bits wide all the way. The zero after it
    // checks that an empty payment is still logged.
    ad->paid(1234567890123LL, "KRW");
    ad->paid(0, "USD");
    ad->click();
    ad->failToOpen("Ad was already used.");
    ad->close();
    rig.e.frame(kDt);
    std::vector<std::string> lines = rig.lines();
    ASSERT_EQ(lines.size(), 10u);
    // Skips the loading and loaded lines that requestAndStep() produced. Eight lines remain for
    // seven events, because the closing is logged twice.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end()),
              (std::vector<std::string>{
                  "I 보상형 광고가 전체 화면 콘텐츠를 열었습니다.",
                  "I 보상형 광고 노출이 기록되었습니다.",
                  "I 보상형 광고 수익 발생: 1234567890123 KRW.",
                  "I 보상형 광고 수익 발생: 0 USD.",
                  "I 보상형 광고가 클릭되었습니다.",
                  "E 보상형 광고가 전체 화면 콘텐츠를 여는 데 실패했습니다: Ad was already used.",
                  // Both closed handlers: the flow's (attached first) and the logging one.
                  std::string("I ") + kClosed,
                  "I 보상형 광고가 전체 화면 콘텐츠를 닫았습니다.",
              }));
}

// ---- the desktop's simulated network ------------------------------------------------------

namespace {
// Both ways the simulation can deliver: every behaviour below must hold for each.
constexpr eng::AdDelivery kDeliveries[] = {eng::AdDelivery::WorkerThread, eng::AdDelivery::FrameThread};
const char* deliveryName(eng::AdDelivery d) {
    return d == eng::AdDelivery::WorkerThread ? "worker thread" : "frame thread";
}

struct SimRig : ServiceRig<eng::SimulatedAdNetwork> {
    // The base constructor has already run one frame, so the network is initialised when the
    // request goes out here. The time scale is set to zero first, so the whole load and the
    // advertisement have to run on unscaled time.
    SimRig(eng::SimulatedAdConfig cfg, eng::AdDelivery delivery) : ServiceRig(cfg, delivery) {
        e.setTimeScale(0.0f);  // as after a game over
        ads->LoadRewardedAd([this] { ++completions; });
    }
    // Null while no advertisement is on screen, so tests use it both to reach the overlay and to
    // check that it is gone.
    eng::GameObject* overlay() { return e.find("AdOverlay"); }
};
}  // namespace

TEST(SimulatedAdNetwork, LoadsAfterItsDelayAndAnswersAsConfigured) {
    struct Case {
        eng::AdFill fill;
        const char* line;
    } cases[] = {{eng::AdFill::NoFill, "Rewarded ad failed to load an ad with error : No fill."},
                 {eng::AdFill::Fail, "Rewarded ad failed to load an ad with error : Network error."},
                 {eng::AdFill::Fill, "Rewarded ad loaded with response : "}};
    for (eng::AdDelivery delivery : kDeliveries)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.line) + ", " + deliveryName(delivery));
            eng::SimulatedAdConfig cfg;
            cfg.fill = c.fill;
            cfg.loadDelay = 1.0f;
            SimRig rig(cfg, delivery);
            // At 60 steps a second, 55 steps are about 0.92 s, just short of the 1 s delay, and
            // the 10 after them bring the total to about 1.08 s. A change of the delay has to keep
            // it between these two points.
            step(rig.e, 55);  // unscaled time runs on while the game stands still
            EXPECT_FALSE(rig.log.sink.contains(c.line));
            step(rig.e, 10);
            bool found = false;
            // Compares the start of each entry, because the loaded line goes on with the response
            // info after the given text.
            for (const auto& entry : rig.log.sink.entries) found = found || entry.text.rfind(c.line, 0) == 0;
            EXPECT_TRUE(found);
            EXPECT_EQ(rig.overlay() != nullptr, c.fill == eng::AdFill::Fill);
            EXPECT_EQ(rig.completions, 0);
        }
}

TEST(SimulatedAdNetwork, OverlayCountsDownOnUnscaledTimeAndCloses) {
    for (eng::AdDelivery delivery : kDeliveries)
        for (bool waitForReward : {true, false}) {
            SCOPED_TRACE(std::string(waitForReward ? "reward" : "early close") + ", " + deliveryName(delivery));
            eng::SimulatedAdConfig cfg;
            cfg.loadDelay = 0.5f;
            cfg.adLength = 2.0f;
            SimRig rig(cfg, delivery);
            // About 0.67 s at 60 steps a second: the load is due after 0.5 s, so the overlay is up
            // and its countdown has only just begun.
            step(rig.e, 40);
            eng::GameObject* overlay = rig.overlay();
            ASSERT_NE(overlay, nullptr);
            const eng::Canvas* canvas = overlay->getComponent<eng::Canvas>();
            ASSERT_NE(canvas, nullptr);
            EXPECT_GE(canvas->sortOrder, 1000);
            EXPECT_TRUE(rig.e.controls().available("ad-close"));
            // 150 steps are 2.5 s, past the 2 s length, so the reward is earned. 30 steps bring
            // the countdown to about 0.67 s of 2 s, a bar filled to about 0.33, which lies inside
            // the limits checked below.
            step(rig.e, waitForReward ? 150 : 30);
            EXPECT_EQ(rig.log.sink.contains(kReward), waitForReward);
            // The bar under the countdown: full at the reward, partly filled before it.
            eng::GameObject* fill = rig.e.find("Fill");
            ASSERT_NE(fill, nullptr);
            // The filled share is the width of the bar over the width of its parent, so the check
            // does not depend on the size of the overlay.
            const float filled =
                fill->getComponent<eng::UiRect>()->size.x / fill->parent()->getComponent<eng::UiRect>()->size.x;
            if (waitForReward) {
                EXPECT_FLOAT_EQ(filled, 1.0f);
            } else {
                EXPECT_GT(filled, 0.2f);  // about 0.7 s of a 2 s advertisement
                EXPECT_LT(filled, 0.5f);
            }
            // Holds in both cases: even with the reward earned, nothing continues until the
            // overlay is closed.
            EXPECT_EQ(rig.completions, 0);
            ASSERT_TRUE(rig.e.controls().press("ad-close"));
            step(rig.e, 2);
            EXPECT_EQ(rig.overlay(), nullptr);
            EXPECT_EQ(rig.completions, 1) << "closing continues, with or without the reward";
            EXPECT_TRUE(rig.log.sink.contains(kClosed));
            EXPECT_FALSE(rig.e.controls().available("ad-close"));
        }
}

// ---- the continue in a real stage, through the desktop network -----------------------------

// The network's own answers (not the game's handling of them) run on its delivering
// thread; without threads that is the caller of pump(), within the call.
TEST(SimulatedAdNetwork, DeliversOnItsOwnThreadOrInsidePump) {
    for (eng::AdDelivery delivery : kDeliveries) {
        SCOPED_TRACE(deliveryName(delivery));
        eng::SimulatedAdConfig cfg;
        cfg.loadDelay = 0.25f;
        // No engine here: the test calls pump() itself, so it decides exactly when each answer
        // falls due.
        eng::SimulatedAdNetwork net(cfg, delivery);
        EXPECT_EQ(net.delivery(), delivery);
        // The callbacks append without a lock, possibly from a worker thread. That works because
        // pump() returns only after the due callbacks have run, so the reads between the calls do
        // not overlap with them.
        std::vector<std::thread::id> threads;
        net.initialize([&] { threads.push_back(std::this_thread::get_id()); });
        net.loadRewarded("unit", {}, [&](std::shared_ptr<eng::RewardedAd> ad, std::shared_ptr<eng::AdError>) {
            threads.push_back(std::this_thread::get_id());
            EXPECT_NE(ad, nullptr);
        });
        net.pump(0.0);
        ASSERT_EQ(threads.size(), 1u) << "initialisation is due at once";
        net.pump(0.2);
        EXPECT_EQ(threads.size(), 1u) << "the load is not due yet";
        net.pump(0.25);
        ASSERT_EQ(threads.size(), 2u) << "delivered before pump returned";
        // Compares two truths: in frame thread mode each callback must have run on this thread,
        // and in worker mode none may have.
        for (std::thread::id t : threads)
            EXPECT_EQ(t == std::this_thread::get_id(), delivery == eng::AdDelivery::FrameThread);
    }
}

TEST(SimulatedAdNetwork, ContinueWithAnAdvertisementInARealStage) {
    for (eng::AdDelivery delivery : kDeliveries) {
        SCOPED_TRACE(deliveryName(delivery));
        TempDataDir dir;
        eng::SimulatedAdConfig cfg;
        cfg.loadDelay = 0.3f;
        cfg.adLength = 0.5f;
        // Declared outside the inner block, so the engine and the stage's service are gone before
        // the network is. It is made current before the scene loads, because the stage builds its
        // own service and the test does not hand it a network.
        eng::SimulatedAdNetwork net(cfg, delivery);
        eng::AdNetwork::setCurrent(&net);
        eng::FrameQueue::shared().clear();
        {
            eng::Engine e;
            eng::ScopedLogCapture log;
            content::registerScenes(e);
            e.loadScene(1);
            e.applyPendingLoad();
            step(e, 5);
            game::GameManager& gm = *game::GameManager::instance.get();
            ASSERT_TRUE(RewardsAdManager::instance);
            // A heart death as the player reports it.
            gm.hp = 0;
            gm.playerDie = true;
            gm.StopWorld();
            gm.GameOver();
            ASSERT_EQ(e.timeScale(), 0.0f);
            ASSERT_TRUE(e.controls().press("continue-ad"));
            // 30 steps are about 0.5 s: 0.3 s of loading leaves the overlay open for about 0.2 s
            // of its 0.5 s. The 40 steps further down add about 0.67 s, which takes the countdown
            // past its end.
            step(e, 30);  // loading: 0.3 s of unscaled time
            eng::GameObject* overlay = e.find("AdOverlay");
            ASSERT_NE(overlay, nullptr);
            EXPECT_FALSE(gm.continueCheck);
            // The advertisement covers the game-over panel: its buttons cannot be touched.
            int covered = 0;
            // Probes the touch point of every active button outside the overlay. A hit on nothing
            // or on a button of the overlay is fine; a hit on a button below would let the player
            // press through the advertisement.
            for (eng::UiButton* b : e.findComponents<eng::UiButton>()) {
                if (within(&b->gameObject(), overlay) || !b->gameObject().activeInHierarchy()) continue;
                ++covered;
                eng::UiButton* hit = eng::uiButtonAt(touchPoint(b->gameObject()));
                EXPECT_TRUE(!hit || within(&hit->gameObject(), overlay))
                    << b->gameObject().name << " under the overlay";
            }
            // Without this the loop would also pass if it had found no button to test.
            EXPECT_GT(covered, 0);
            step(e, 40);  // the countdown runs while the game stands still
            EXPECT_TRUE(log.sink.contains("RewardsComplete"));
            // The reward has been earned but the world must stay still; it resumes with one heart
            // only after the overlay is closed.
            EXPECT_EQ(e.timeScale(), 0.0f);
            ASSERT_TRUE(e.controls().press("ad-close"));
            step(e, 2);
            EXPECT_TRUE(gm.continueCheck);
            EXPECT_EQ(gm.hp, 1);
            EXPECT_EQ(e.timeScale(), 1.0f);
            EXPECT_EQ(e.find("AdOverlay"), nullptr);
        }
        // The current network is a global pointer and net ends with this iteration, so the pointer
        // is cleared first.
        eng::AdNetwork::setCurrent(nullptr);
    }
}
