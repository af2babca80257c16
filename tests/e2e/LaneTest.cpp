// The reaction lane stays clear: no opaque on-screen control ever covers an obstacle part
// or a pickup that the player still has to react to, at any screen shape, on any stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "JourneyFixture.h"
#include "content/ScreenSnapshot.h"
#include "engine/render/Screen.h"

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}, {900, 900}};
constexpr int kFramesPerStage = 20 * journey::kSecond;
constexpr int kEvery = 2;

// What a player may still have to react to: anything reaching right of the figure's left
// edge. A part wholly behind the figure has been passed (it may still dive into the floor
// band at the left, under the dash button, harmlessly).
bool inLane(const content::ScreenThing& t, float laneLeft) { return t.rect.x + t.rect.w > laneLeft; }

}  // namespace

TEST(ReactionLane, NoOpaqueControlCoversAPartStillToComeOnAnyStageOrScreen) {
    const game::SaveData save = journey::saveWithProgress(7);
    for (const Size& size : kSizes) {
        for (int stage = 1; stage <= 7; ++stage) {
            eng::Screen::setSize(size.w, size.h);
            journey::Journey j(&save, stage);
            ASSERT_TRUE(j.waitForLanding()) << stage;
            std::set<std::string> seen;  // one message per control and part
            int partsSeen = 0;
            for (int f = 0; f < kFramesPerStage; ++f) {
                // Keep the run going: hearts never run out, a direct death starts again.
                if (j.gm()) j.gm()->hp = 3;
                if (j.gameOverShown()) j.press("retry");
                // Now and then another figure, so both layouts of the shape buttons are seen.
                if (f % (6 * journey::kSecond) == 3 * journey::kSecond)
                    j.e().controls().press((f / (6 * journey::kSecond)) % 2 ? "triangle" : "square");
                j.step(1);
                if (f % kEvery || j.e().timeScale() == 0.0f) continue;
                const content::ScreenSnapshot snap = content::takeScreenSnapshot(j.e());
                float laneLeft = 0.0f;
                for (const content::ScreenThing& t : snap.things)
                    if (t.kind == "Player") laneLeft = t.rect.x;
                for (const content::ScreenThing& t : snap.things) {
                    if (t.kind == "Player" || !inLane(t, laneLeft)) continue;
                    ++partsSeen;
                    for (const content::ScreenElement& el : snap.elements) {
                        if (el.kind != "button" || !el.opaque || !content::rectsOverlap(el.rect, t.rect)) continue;
                        std::ostringstream what;
                        what << size.w << "x" << size.h << " stage " << stage << ": " << el.name << " covers "
                             << t.name << " at (" << t.rect.x << ", " << t.rect.y << ")";
                        if (seen.insert(el.name + t.name).second) ADD_FAILURE() << what.str();
                    }
                }
            }
            EXPECT_GT(partsSeen, 100) << size.w << "x" << size.h << " stage " << stage << ": the walk saw no parts";
        }
    }
    eng::Screen::setSize(1920, 1080);
}
