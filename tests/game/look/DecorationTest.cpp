// Decorations never look like hazards: the painted backdrops of every stage (each look's
// sky and land, the silhouette row) keep their colours apart from the colours that signal
// danger everywhere: the deadly red, the projectile's orange and the warning yellow. A
// stretch of scenery in one of them could be read as a hazard at a glance.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <vector>

#include "content/ObstacleTuning.h"
#include "content/StageBackdrops.h"
#include "content/StageLooks.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "game/run/Stages.h"

namespace {

namespace O = content::obstacles;

// Colours closer than this (straight RGB distance, channels 0..1) are alike at a glance.
constexpr float kAlike = 0.12f;
// At most this share of a backdrop's visible texels may be alike a hazard colour (a few
// anti-aliased texels where a warm sun's glow crosses a hazard hue are not a shape).
constexpr double kMostAlike = 0.002;

// The colours that mean danger on every stage: the deadly parts' red, the projectile's
// orange and the warning yellow of a hole's posts. (A stage's own part colours share its
// scenery's hues on purpose; their dark rims and their contrast with what lies behind them
// set them apart, which the readability test measures.)
const std::vector<eng::Color>& dangerColours() {
    static const std::vector<eng::Color> colours{O::kDeadlyColor, O::kBulletColor, O::kWarnYellow};
    return colours;
}

struct Alike {
    double share = 0.0;
    eng::Color nearest{};
};

Alike alikeShare(const eng::TextureData& d, const std::vector<eng::Color>& hazards) {
    size_t visible = 0, alike = 0;
    eng::Color seen{};
    for (uint32_t p : d.pixels) {
        if ((p & 255u) < 128u) continue;
        ++visible;
        const float r = (p >> 24) / 255.0f, g = ((p >> 16) & 255u) / 255.0f, b = ((p >> 8) & 255u) / 255.0f;
        for (const eng::Color& h : hazards)
            if (std::hypot(r - h.r, g - h.g, b - h.b) < kAlike) {
                ++alike;
                seen = h;
                break;
            }
    }
    return {visible ? static_cast<double>(alike) / static_cast<double>(visible) : 0.0, seen};
}

}  // namespace

TEST(Decorations, NoBackdropOfAnyStageTakesAHazardsColour) {
    eng::Screen::setSize(1280, 720);
    for (int stage = 1; stage <= game::kRandomStage; ++stage) {
        std::vector<eng::TextureId> looks;
        if (stage == game::kRandomStage) {
            looks = content::randomStageTextures();
        } else {
            const auto three = content::stageLevelTextures(stage);
            looks.assign(three.begin(), three.end());
        }
        // A look is painted when it is shown: sky and land one look at a time.
        std::vector<std::pair<eng::TextureId, eng::TextureId>> textures;
        for (eng::TextureId sky : looks) {
            textures.push_back({sky, sky});
            textures.push_back({content::landLayerOf(sky), sky});
        }
        textures.push_back({content::backdrops::tileTexture(stage), 0});
        const std::vector<eng::Color>& hazards = dangerColours();
        for (auto [id, look] : textures) {
            if (look) content::showLook(look);
            const eng::TextureData* d = eng::TextureLibrary::get(id);
            ASSERT_TRUE(d && !d->pixels.empty()) << "stage " << stage;
            const Alike a = alikeShare(*d, hazards);
            std::ostringstream share;
            share << std::fixed << std::setprecision(3) << 100.0 * a.share << " %";
            std::cout << "[decoration] stage " << stage << " " << d->name << ": " << share.str() << " of its texels alike a hazard\n";
            EXPECT_LE(a.share, kMostAlike) << "stage " << stage << " " << d->name << ": " << share.str()
                                           << " of its texels look like the hazard colour " << a.nearest.r << ","
                                           << a.nearest.g << "," << a.nearest.b;
        }
    }
    eng::Screen::setSize(1920, 1080);
}
