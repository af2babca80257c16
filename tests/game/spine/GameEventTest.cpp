// GameEvent: raising calls every subscriber, and the raises of each frame are counted for
// the state dump and the trace (input pressed before a frame belongs to that frame).
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/run/GameEvent.h"

namespace {

struct Raiser : eng::Component {
    const char* className() const override { return "Raiser"; }
    game::GameEvent* event = nullptr;
    int perFrame = 0;
    void onFrame() override {
        for (int i = 0; i < perFrame; ++i) event->raise();
    }
};

}  // namespace

TEST(GameEvent, CountsTheRaisesOfEachFrame) {
    eng::Engine e;
    game::GameEvent ev;
    int heard = 0;
    ev.subscribe([&] { ++heard; });
    auto& r = e.createObject("R").addComponent<Raiser>();
    r.event = &ev;

    r.perFrame = 2;
    e.frame(1.0f / 60.0f);
    EXPECT_EQ(ev.raisesInFrame(e.frameCount() - 1), 2);
    EXPECT_EQ(heard, 2);

    r.perFrame = 0;
    e.frame(1.0f / 60.0f);
    EXPECT_EQ(ev.raisesInFrame(e.frameCount() - 1), 0);  // the old raises do not linger

    ev.raise();  // between frames, as a pressed control does
    r.perFrame = 1;
    e.frame(1.0f / 60.0f);
    EXPECT_EQ(ev.raisesInFrame(e.frameCount() - 1), 2);
    EXPECT_EQ(heard, 4);
}
