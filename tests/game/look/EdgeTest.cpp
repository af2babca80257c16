// Smooth outlines on a real stage frame at a phone's size: the figure and an obstacle
// part, drawn headless and in a window, each show pixels between their inside and what
// lies behind them all along their outlines; with smoothing off they would not.
#include "LookFixture.h"

#include "content/ObstacleCatalog.h"
#include "engine/render/Sprite.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/run/GameManager.h"

using namespace look_test;

namespace {

int channelGap(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh <= 16; sh += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> sh) & 255u) - static_cast<int>((b >> sh) & 255u)));
    return d;
}

// The outline of what `with` shows over `without`: each drawn pixel beside an undrawn one
// (left, right, up, down). It is blended when it is neither what lay behind it nor the
// thing's colour two pixels further in.
struct Outline {
    int pixels = 0, blended = 0;
    double share() const { return pixels ? static_cast<double>(blended) / pixels : 0.0; }
};
Outline outlineOf(const Frame& with, const Frame& without) {
    auto drawn = [&](int x, int y) { return channelGap(with.at(x, y), without.at(x, y)) > 6; };
    Outline o;
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int y = 3; y + 3 < with.h; ++y)
        for (int x = 3; x + 3 < with.w; ++x) {
            if (!drawn(x, y)) continue;
            for (const auto& d : steps) {
                if (drawn(x + d[0], y + d[1])) continue;
                const int ix = x - 2 * d[0], iy = y - 2 * d[1];  // two pixels further in
                if (!drawn(ix, iy)) break;                       // too thin to tell
                ++o.pixels;
                o.blended += channelGap(with.at(x, y), with.at(ix, iy)) > 6;
                break;
            }
        }
    return o;
}

void show(eng::GameObject& o, bool on) {
    std::vector<eng::SpriteRenderer*> rs;
    o.getComponentsInChildren(rs);
    for (eng::SpriteRenderer* r : rs) r->setEnabled(on);
}

}  // namespace

TEST(Edges, TheFigureAndAnObstaclePartHaveBlendedOutlinesHeadlessAndInAWindow) {
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "window" : "headless");
        Scene s(1, 2400, 1080, {}, windowed);
        if (!s.opened) {
            ASSERT_TRUE(windowed) << s.openError;
            GTEST_SKIP() << "no window here: " << s.openError;
        }
        s.step(70);
        if (auto* spawner = s.e.findComponent<game::ObstacleManager>()) spawner->setEnabled(false);
        s.e.setTimeScale(0.0f);
        eng::GameObject* hud = s.e.find("HUD");
        if (hud) hud->setActive(false);
        const game::ObstacleData& catalogue = content::obstacles::obstacleCatalog(1);
        eng::GameObject& model = s.e.instantiate(catalogue.obsModels()[0], nullptr, {4.0f, 3.0f, 0.0f});
        s.step(1);
        game::GameManager* gm = game::GameManager::instance.get();
        ASSERT_TRUE(gm && gm->shapes[0].get());
        struct Thing {
            const char* name;
            eng::GameObject* object;
        } things[] = {{"figure", &gm->shapes[0].get()->gameObject()}, {"obstacle part", &model}};
        for (const Thing& t : things) {
            for (bool smooth : {true, false}) {
                s.renderer.setAntiAlias(smooth);
                show(*t.object, false);
                Frame without = s.draw();
                show(*t.object, true);
                const Outline o = outlineOf(s.draw(), without);
                ASSERT_GT(o.pixels, 100) << t.name << ": on the view";
                if (smooth)
                    EXPECT_GT(o.share(), 0.8) << t.name << ": " << o.blended << " of " << o.pixels << " outline pixels blended";
                else
                    EXPECT_LT(o.share(), 0.1) << t.name << " with hard edges: the measure tells them apart";
            }
        }
        s.renderer.setAntiAlias(true);
    }
}
