// The figure's clips on the real stage: whatever a jump's look did, a figure standing on
// the floor has its normal size (its collider is scaled with it).
#include <gtest/gtest.h>

#include <functional>

#include "JourneyFixture.h"
#include "content/PlayerTuning.h"

namespace {

using journey::Journey;
using journey::kSecond;

eng::Rigidbody2D& bodyOf(game::PlayerController& pc) { return *pc.gameObject().getComponent<eng::Rigidbody2D>(); }

}  // namespace

TEST(FigureLook, AJumpThatLandsAtOnceLeavesNoStretchOnTheFloor) {
    struct Case {
        const char* name;
        // Puts the figure where the jump is pressed.
        std::function<void(game::PlayerController&)> before;
    };
    const Case cases[] = {
        {"pressed in the frame it lands, the jump eaten by the fall",
         // The floor is reported touched in the step that reaches it, before the next step
         // stops the body: the figure stands with its falling speed for a frame.
         [](game::PlayerController& pc) {
             pc.gameObject().setPosition({content::layout::kPlayerHomeX, content::player::kStandCentreY, 0.0f});
             bodyOf(pc).setVelocity({0.0f, -12.7f});
             pc.isGround = true;
         }},
        {"pressed low in a fall, as a figure switched in mid-air may (it keeps its floor flag)",
         [](game::PlayerController& pc) {
             pc.gameObject().setPosition({content::layout::kPlayerHomeX, content::player::kStandCentreY + 0.6f, 0.0f});
             bodyOf(pc).setVelocity({0.0f, -12.0f});
             pc.isGround = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journey j(nullptr, 1);
        ASSERT_TRUE(j.waitForLanding());
        j.step(kSecond);
        game::PlayerController* pc = j.activeFigure();
        ASSERT_NE(pc, nullptr);
        c.before(*pc);
        ASSERT_TRUE(pc->isGround);
        j.press("jump");
        int framesOnFloor = 0;
        for (int f = 0; f < kSecond; ++f) {
            if (pc->isGround) {
                ++framesOnFloor;
                const eng::Vec3 s = pc->gameObject().localScale();
                EXPECT_NEAR(s.x, content::player::kFigureScale, 0.01f) << "frame " << f << " after the press";
                EXPECT_NEAR(s.y, content::player::kFigureScale, 0.01f) << "frame " << f << " after the press";
            }
            j.step(1);
        }
        EXPECT_GT(framesOnFloor, kSecond / 2) << "the figure did not come down";
    }
}
