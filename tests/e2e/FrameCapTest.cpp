// The frame cap: a window run draws at most the pictures the cap allows while play keeps
// its fixed 60 steps a second; and the beat that spaces the pictures, at the rates real
// displays call a browser's page.
#include <gtest/gtest.h>

#include <regex>

#include "ProcessRun.h"
#include "app/FramePacer.h"

using namespace e2e;

namespace {

// "Run ended after N frames" and "Pictures drawn: M" from a run's output.
std::pair<long, long> framesAndPictures(const std::string& out) {
    std::smatch m;
    long frames = -1, pictures = -1;
    if (std::regex_search(out, m, std::regex("Run ended after ([0-9]+) frames"))) frames = std::stol(m[1]);
    if (std::regex_search(out, m, std::regex("Pictures drawn: ([0-9]+)"))) pictures = std::stol(m[1]);
    return {frames, pictures};
}

}  // namespace

// In a window (the test run's video driver has no vsync, so nothing but the cap holds the
// pictures back): two seconds of play are 120 steps at either cap; the pictures are one a
// step at 60 and one every second step at 30.
TEST(FrameCap, AWindowDrawsNoMorePicturesThanTheCapAndPlayKeepsItsSteps) {
    for (int cap : {60, 30}) {
        SCOPED_TRACE(cap);
        fs::path dir = scratchFolder("frame_cap_" + std::to_string(cap));
        ASSERT_EQ(polyrun("--size 480x270 --seconds 2 --seed 1 --data-dir " + quoted(dir / "data") +
                              " --setting frameCap=" + std::to_string(cap),
                          dir),
                  0)
            << slurp(dir / "stderr.txt");
        const std::string out = slurp(dir / "stdout.txt") + slurp(dir / "stderr.txt");
        auto [frames, pictures] = framesAndPictures(out);
        ASSERT_GT(frames, 0) << out;
        ASSERT_GT(pictures, 0) << out;
        EXPECT_EQ(frames, 120);
        const long allowed = frames * cap / 60;
        EXPECT_LE(pictures, allowed + 4) << pictures << " pictures for " << frames << " steps";
        // A loaded machine draws fewer, never this few: the cap is not a stall.
        EXPECT_GE(pictures, allowed / 3) << pictures << " pictures for " << frames << " steps";
    }
}

TEST(FrameCap, ThePictureBeatKeepsToTheCapAtEveryDisplayRate) {
    using Clock = app::FramePacer::Clock;
    struct Case {
        int displayHz;
        int cap;
        double jitterMs;  // each display frame comes this much early or late, alternately
        int expectedPerSecond;
    } cases[] = {
        {60, 60, 0.0, 60}, {60, 60, 1.5, 60},   {60, 30, 0.0, 30},  {60, 30, 1.5, 30},
        {120, 60, 0.0, 60}, {120, 30, 0.8, 30}, {144, 60, 0.0, 60}, {90, 60, 0.0, 60}, {50, 60, 0.0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.displayHz) + " Hz, cap " + std::to_string(c.cap));
        app::FramePacer pacer;
        const Clock::time_point start{};
        int drawn = 0;
        for (int i = 0; i < c.displayHz * 10; ++i) {
            const double ms = 1000.0 * i / c.displayHz + (i % 2 ? c.jitterMs : -c.jitterMs);
            if (pacer.due(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(ms)),
                          c.cap))
                ++drawn;
        }
        EXPECT_NEAR(drawn / 10.0, c.expectedPerSecond, 1.0);
    }
}
