// Frames of the real stages as the headless renderer draws them: through the textures' row
// runs the pixels are exactly those of the texel-by-texel rule, for the background, the
// silhouette tiles, the figure, obstacles and pickups over them, the HUD and, where a
// stage has a vision hazard, the darkness with its hole round the figure.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "JourneyFixture.h"
#include "content/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiPainter.h"

namespace {

using journey::Journey;

std::vector<uint32_t> framePixels(eng::Renderer& r, int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    EXPECT_EQ(SDL_RenderReadPixels(r.sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0)
        << SDL_GetError();
    return px;
}

TEST(StageFrames, DrawnThroughTextureRunsTheyMatchTheTexelByTexelRule) {
    struct Case {
        int stage;
        bool vision;  // the darkness held on
        int w, h;
    };
    const Case cases[] = {{1, false, 1920, 1080}, {2, false, 1920, 1080}, {3, false, 1920, 1080},
                          {4, false, 1920, 1080}, {5, false, 1920, 1080}, {6, false, 1920, 1080},
                          {7, false, 1920, 1080}, {3, true, 1920, 1080},  {5, true, 1920, 1080},
                          {7, true, 1920, 1080},  {3, true, 1366, 768},   {6, false, 1000, 563}};
    for (const Case& c : cases) {
        const std::string what = "stage " + std::to_string(c.stage) + (c.vision ? " in the dark" : "") + " at " +
                                 std::to_string(c.w) + "x" + std::to_string(c.h);
        eng::Renderer renderer;  // outlives the journey's engine, whose objects use its textures
        eng::RendererOptions o;
        o.headless = true;
        o.width = c.w;
        o.height = c.h;
        o.fontPath = content::fontPath(false);
        o.boldFontPath = content::fontPath(true);
        std::string err;
        renderer.setOverlay(std::make_unique<eng::UiPainter>());
        ASSERT_TRUE(renderer.open(o, &err)) << err;
        Journey j(nullptr, c.stage);
        // Six seconds of play, jumping now and then, so obstacles and pickups are out.
        for (int f = 0; f < 6 * journey::kSecond; ++f) {
            if (f % 40 == 0) j.e().controls().press("jump");
            j.step(1);
            if (j.gm()) j.gm()->hp = 3;
        }
        ASSERT_NE(j.gm(), nullptr) << what;
        if (c.vision) {
            j.gm()->isvsEvent = true;
            j.gm()->visionEvent.raise();
            j.step(1);
            eng::GameObject* mask = j.e().find("VisionMask");
            ASSERT_NE(mask, nullptr) << what;
            ASSERT_FLOAT_EQ(mask->getComponent<eng::SpriteRenderer>()->color.a, 1.0f) << what << ": no darkness";
        }

        renderer.setTexelByTexel(true);
        renderer.drawFrame(j.e());
        const std::vector<uint32_t> plain = framePixels(renderer, c.w, c.h);
        renderer.setTexelByTexel(false);
        renderer.drawFrame(j.e());
        const std::vector<uint32_t> fast = framePixels(renderer, c.w, c.h);
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < plain.size(); ++i)
            if (plain[i] != fast[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << what << ": first at x " << first % static_cast<size_t>(c.w) << " y "
                                 << first / static_cast<size_t>(c.w);
    }
    eng::Screen::setSize(1920, 1080);
}

}  // namespace
