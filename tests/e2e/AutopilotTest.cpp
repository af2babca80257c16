// The built-in player on real stages, through the named controls: it outlives an idle
// player by far, and with restarts takes the continue, then retries.
#include <gtest/gtest.h>

#include "JourneyFixture.h"
#include "content/AutopilotSetup.h"
#include "game/extras/Autopilot.h"

namespace {

using journey::Journey;
using journey::kSecond;

// Seconds of play until the first game over (or the limit).
float survival(int stage, bool autopilot, int limitSeconds, game::Autopilot* pilot = nullptr) {
    Journey j(nullptr, stage);
    game::Autopilot own(content::autopilotTuning());
    game::Autopilot& ap = pilot ? *pilot : own;
    for (int f = 0; f < limitSeconds * kSecond; ++f) {
        if (autopilot) ap.beforeFrame(j.e());
        j.step(1);
        if (j.gameOverShown()) break;
    }
    return static_cast<float>(j.e().time());
}

}  // namespace

TEST(Autopilot, PlaysEveryStageFarLongerThanAnIdlePlayer) {
    for (int stage = 1; stage <= 7; ++stage) {
        SCOPED_TRACE(stage);
        const float idle = survival(stage, false, 90);
        game::Autopilot pilot(content::autopilotTuning());
        const float played = survival(stage, true, 90, &pilot);
        EXPECT_GT(played, 2.0f * idle) << "idle " << idle;
        EXPECT_GT(played, 45.0f);
        EXPECT_GT(pilot.jumps(), 10u);
    }
}

TEST(Autopilot, WithRestartsTakesTheFreeContinueThenRetries) {
    Journey j(nullptr, 1);
    game::Autopilot pilot(content::autopilotTuning());
    pilot.setRestarts(true);
    ASSERT_TRUE(j.waitForLanding());
    auto endRun = [&] {
        j.placeDeadlyPart();
        return j.stepUntil([&] { return j.gameOverShown(); }, 2 * kSecond);
    };
    auto playUntil = [&](const std::function<bool()>& done) {
        for (int f = 0; f < 5 * kSecond; ++f) {
            pilot.beforeFrame(j.e());
            j.step(1);
            if (done()) return true;
        }
        return false;
    };
    ASSERT_TRUE(endRun());
    const uint64_t scene = j.e().sceneGeneration();
    ASSERT_TRUE(playUntil([&] { return !j.gameOverShown(); }));
    EXPECT_TRUE(j.gm()->continueCheck);
    EXPECT_EQ(j.e().sceneGeneration(), scene);

    ASSERT_TRUE(j.stepUntil([&] { return j.activeFigure() && !j.gm()->playerDie; }, 2 * kSecond));
    j.step(4 * kSecond);  // past the continue's blink, so the next touch kills
    ASSERT_TRUE(endRun());
    ASSERT_TRUE(playUntil([&] { return j.e().sceneGeneration() != scene && j.gm() && !j.gameOverShown(); }));
    EXPECT_FALSE(j.gm()->continueCheck);  // a fresh run after the retry
}
