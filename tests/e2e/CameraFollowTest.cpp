// The stage camera keeps a figure thrown high in view and comes back to its rest, also
// while an earthquake carries it.
#include <gtest/gtest.h>

#include "JourneyFixture.h"
#include "content/WorldLayout.h"
#include "engine/render/Sprite.h"

namespace {

using journey::Journey;
using journey::kSecond;

eng::Rigidbody2D& bodyOf(game::PlayerController& pc) { return *pc.gameObject().getComponent<eng::Rigidbody2D>(); }

float viewTop() {
    const eng::Camera* cam = eng::Camera::main();
    return cam->gameObject().position().y + cam->halfHeight;
}

// Steps until the figure is back on the floor, checking each frame that it stays in view;
// returns the highest lift of the camera seen.
float flyChecked(Journey& j, game::PlayerController& pc, int maxFrames) {
    float highest = 0.0f;
    for (int f = 0; f < maxFrames; ++f) {
        j.step(1);
        const float y = pc.gameObject().position().y;
        EXPECT_LE(y + 1.0f, viewTop()) << "frame " << f << ": the figure left the top of the view";
        const float lift = eng::Camera::main()->gameObject().position().y - content::layout::kCameraPosition.y;
        if (lift > highest) highest = lift;
        if (f > 10 && pc.isGround) break;
    }
    return highest;
}

}  // namespace

TEST(CameraFollow, AJumpOnABouncePadStaysInViewAndTheCameraComesBackToRest) {
    Journey j(nullptr, 6);
    ASSERT_TRUE(j.waitForLanding());
    j.step(kSecond / 2);
    game::PlayerController* pc = j.activeFigure();
    ASSERT_NE(pc, nullptr);
    // A pad under the figure as a jump is pressed: the pad's throw comes on top of the jump.
    eng::GameObject& pad = j.e().createObject("TestPad");
    pad.tag = "Up";
    pad.setPosition(pc->gameObject().position());
    pad.addComponent<eng::BoxCollider2D>().isTrigger = true;
    j.press("jump");
    j.e().destroy(&pad);
    EXPECT_GT(bodyOf(*pc).velocity().y, 25.0f) << "the pad and the jump did not both push";
    const float highest = flyChecked(j, *pc, 5 * kSecond);
    EXPECT_GT(highest, 5.0f) << "the camera never rose";
    ASSERT_TRUE(pc->isGround);
    j.step(2 * kSecond);
    EXPECT_TRUE(eng::Camera::main()->gameObject().position() == content::layout::kCameraPosition);
}

TEST(CameraFollow, AnEarthquakeCarryingTheCameraKeepsTheRiseAndItsEndSettlesAtRest) {
    Journey j(nullptr, 1);
    ASSERT_TRUE(j.waitForLanding());
    game::PlayerController* pc = j.activeFigure();
    ASSERT_NE(pc, nullptr);
    bodyOf(*pc).setVelocity({0.0f, 31.0f});
    pc->isGround = false;
    j.step(kSecond / 2);
    eng::GameObject& cam = eng::Camera::main()->gameObject();
    const float liftBefore = cam.position().y - content::layout::kCameraPosition.y;
    ASSERT_GT(liftBefore, 3.0f);
    // The earthquake's start: the camera rides its shaking model from where it stands.
    eng::GameObject& model = j.e().createObject("QuakeModel");
    cam.setParent(&model, true);
    model.setLocalPosition({0.2f, -0.1f, 0.0f});
    for (int f = 0; f < kSecond / 2; ++f) {
        j.step(1);
        EXPECT_LE(pc->gameObject().position().y + 1.0f, viewTop()) << "frame " << f << " of the quake";
    }
    EXPECT_NEAR(cam.position().x, 0.2f, 1e-4f) << "the shake no longer moves the camera";
    // Its end: the camera back at rest; the rise comes back on top in the next frame.
    cam.setParent(nullptr, true);
    cam.setPosition(content::layout::kCameraPosition);
    flyChecked(j, *pc, 5 * kSecond);
    ASSERT_TRUE(pc->isGround);
    j.step(2 * kSecond);
    EXPECT_TRUE(cam.position() == content::layout::kCameraPosition);
}
