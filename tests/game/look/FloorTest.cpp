// The floor and a hole's warning as drawn: the floor reads as one even band across the view
// where its pieces and the carried segment meet (two smooth edges on one line would let what
// lies behind show through as a thin seam), and every texture on a stage, the hole's striped
// posts and lip among them, shows its texels at their own proportions rather than one
// picture stretched to the shape it covers.
#include "LookFixture.h"

#include <algorithm>
#include <cstdlib>

#include "content/StageScene.h"
#include "content/WorldLayout.h"
#include "engine/render/Sprite.h"
#include "game/extras/FloorShadows.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/run/Stages.h"

using namespace look_test;

namespace {

namespace L = content::layout;

// A stage with nothing in the field and nothing over it: no spawns, no figures (nor their
// trail and shadows), no interface.
struct BareStage : Scene {
    BareStage(int stage, int width, int height) : Scene(stage, width, height) {
        step(70);
        if (auto* spawner = e.findComponent<game::ObstacleManager>()) spawner->setEnabled(false);
        for (game::PlayerController* p : e.findComponents<game::PlayerController>()) p->gameObject().setActive(false);
        if (eng::GameObject* trail = e.find("Trail")) trail->setActive(false);
        if (auto* shadows = e.findComponent<game::FloorShadows>()) shadows->setEnabled(false);
        renderer.setOverlay(nullptr);
        step(90);  // the dust of the figure's landing settles
    }

    // The surface row of a world height, and the viewport's columns, as the main camera
    // shows them.
    struct View {
        int left = 0, right = 0;
        float top = 0, ppu = 0, cy = 0, h = 0;
        int row(float y) const { return static_cast<int>(top + h * 0.5f - (y - cy) * ppu); }
    };
    View view(const Frame& f) const {
        const eng::Camera* cam = eng::Camera::main();
        View v;
        if (!cam) return v;
        const eng::Rect& vp = cam->viewport;
        v.left = static_cast<int>(std::lround(vp.x * f.w));
        v.right = static_cast<int>(std::lround((vp.x + vp.w) * f.w));
        const float y1 = std::round((vp.y + vp.h) * f.h), y0 = std::round(vp.y * f.h);
        v.top = static_cast<float>(f.h) - y1;
        v.h = y1 - y0;
        v.ppu = v.h / (2.0f * cam->halfHeight);
        v.cy = cam->gameObject().position().y;
        return v;
    }
};

int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh <= 16; sh += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> sh) & 255u) - static_cast<int>((b >> sh) & 255u)));
    return d;
}

}  // namespace

TEST(Floor, ItsPiecesAndTheCarriedSegmentJoinWithoutASeamAtAnySize) {
    const int sizes[][2] = {{1280, 720}, {2400, 1080}, {3200, 1440}};
    for (const auto& size : sizes) {
        BareStage s(1, size[0], size[1]);
        ASSERT_TRUE(s.opened);
        const Frame f = s.draw();
        const BareStage::View v = s.view(f);
        ASSERT_GT(v.ppu, 0.0f);
        // The lit edge's middle row and the band's: each one colour from side to side.
        const float rows[] = {L::kFloorTop - content::kFloorEdge * 0.5f, L::kFloorTop - L::kFloorThickness * 0.5f};
        for (float worldY : rows) {
            const int y = v.row(worldY);
            ASSERT_TRUE(y >= 0 && y < f.h);
            const uint32_t reference = f.at(v.left + (v.right - v.left) / 2, y);
            int worst = 0, where = -1;
            for (int x = v.left; x < v.right; ++x)
                if (const int d = channelDistance(f.at(x, y), reference); d > worst) {
                    worst = d;
                    where = x;
                }
            EXPECT_LE(worst, 2) << size[0] << "x" << size[1] << ", the floor's row at y " << worldY << ": pixel " << where
                                << " stands out by " << worst << " levels";
        }
    }
}

TEST(Floor, NoTextureOnAStageWithItsHoleOpenIsStretched) {
    for (int stage = 1; stage <= game::kStageCount; ++stage) {
        BareStage s(stage, 2400, 1080);
        ASSERT_TRUE(s.opened);
        eng::GameObject* hole = s.e.find("Hole");
        ASSERT_NE(hole, nullptr);
        hole->setActive(true);
        s.draw();
        const eng::Renderer::FrameDraws drawn = eng::Renderer::lastFrameDraws();
        ASSERT_TRUE(drawn.textures);
        for (const eng::TextureDraw& d : *drawn.textures) {
            if (!(d.quadW > 0 && d.quadH > 0)) continue;
            // Texels per pixel along each side of its largest quad: alike for a picture
            // shown at its own proportions.
            const double across = d.texelsW * static_cast<double>(d.spanU) / d.quadW;
            const double down = d.texelsH * static_cast<double>(d.spanV) / d.quadH;
            const eng::TextureData* data = eng::TextureLibrary::get(d.texture);
            EXPECT_NEAR(across / down, 1.0, 0.25)
                << "stage " << stage << ": " << (data ? data->name : "?") << " shows " << across << " texels a pixel across and "
                << down << " down";
        }
    }
}
