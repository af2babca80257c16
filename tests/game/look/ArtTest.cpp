// The stages' art against the screen: at a phone's native size every texture that covers a
// noticeable share of the view spends at least one texel on each pixel, in every look of
// every stage and on the menu; and every look is a picture of its own.
#include "LookFixture.h"

#include <array>

#include "content/PlayerRigParts.h"
#include "content/StageLooks.h"
#include "engine/render/Sprite.h"
#include "game/obstacles/Obstacle.h"
#include "game/run/LevelSystem.h"
#include "game/run/Stages.h"

using namespace look_test;

namespace {

// Texels per pixel of the sparsest axis of one drawn texture, or a large figure for one
// drawn so small that it does not matter.
struct Density {
    std::string name;
    double perPixel = 1e9;
    double share = 0.0;  // of the target's area
};
std::vector<Density> densities() {
    const eng::Renderer::FrameDraws drawn = eng::Renderer::lastFrameDraws();
    std::vector<Density> out;
    if (!drawn.textures) return out;
    const double area = static_cast<double>(drawn.width) * drawn.height;
    for (const eng::TextureDraw& d : *drawn.textures) {
        Density k;
        const eng::TextureData* data = eng::TextureLibrary::get(d.texture);
        k.name = data ? data->name : "?";
        k.share = static_cast<double>(d.x1 - d.x0) * (d.y1 - d.y0) / area;
        // The largest quad shows the texture spanU times across quadW pixels.
        if (d.quadW > 0 && d.quadH > 0)
            k.perPixel = std::min(d.texelsW * static_cast<double>(d.spanU) / d.quadW, d.texelsH * static_cast<double>(d.spanV) / d.quadH);
        out.push_back(k);
    }
    return out;
}

void expectDense(const std::string& where) {
    const std::vector<Density> all = densities();
    ASSERT_FALSE(all.empty()) << where << ": nothing drawn";
    for (const Density& d : all)
        if (d.share > 0.02) EXPECT_GE(d.perPixel, 0.999) << where << ": " << d.name << " covers " << d.share * 100 << " % of the view";
}

}  // namespace

TEST(Art, EveryLargeTextureHasATexelForEveryPixelAtPhoneSize) {
    constexpr int kW = 3200, kH = 1440;
    {
        Scene menu(game::kMenuScene, kW, kH);
        menu.step(2);
        menu.draw();
        expectDense("menu");
    }
    for (int stage = 1; stage <= game::kStageCount; ++stage) {
        Scene s(stage, kW, kH);
        s.step(70);
        auto* sky = s.e.find("Background")->getComponent<eng::SpriteRenderer>();
        auto* ls = s.e.findComponent<game::LevelSystem>();
        ASSERT_TRUE(sky && ls);
        std::vector<eng::TextureId> looks = stage == game::kRandomStage ? ls->randomTex
                                                                         : std::vector<eng::TextureId>(ls->levelTextures.begin(), ls->levelTextures.end());
        for (size_t look = 0; look < looks.size(); ++look) {
            fadeTo(*sky, looks[look]);
            s.step(1);
            s.draw();
            expectDense("stage " + std::to_string(stage) + " look " + std::to_string(look));
        }
        // The darkness of a vision event covers the whole view too.
        if (eng::GameObject* mask = s.e.find("VisionMask")) {
            // A dark stage's build painted it; the others leave it unpainted, so it is painted
            // here to check the one picture every stage shares.
            if (game::Obstacle::visionType(stage) < 0) content::paintVisionMask();
            mask->getComponent<eng::SpriteRenderer>()->color.a = 1.0f;
            s.draw();
            expectDense("stage " + std::to_string(stage) + " in the dark");
        }
    }
}

namespace {

// A look as the player sees it: the land over the sky, sampled on a coarse grid.
constexpr int kGridW = 64, kGridH = 36;
using Picture = std::array<float, kGridW * kGridH * 3>;

Picture pictureOf(eng::TextureId sky) {
    const eng::TextureData* s = eng::TextureLibrary::get(sky);
    const eng::TextureData* l = eng::TextureLibrary::get(content::landLayerOf(sky));
    Picture p{};
    if (!s || !l || s->pixels.empty() || l->pixels.empty()) return p;
    auto ch = [](uint32_t v, int shift) { return static_cast<float>((v >> shift) & 255u); };
    for (int gy = 0; gy < kGridH; ++gy)
        for (int gx = 0; gx < kGridW; ++gx) {
            const uint32_t a = s->pixels[static_cast<size_t>((gy * s->height / kGridH) * s->width + gx * s->width / kGridW)];
            const uint32_t b = l->pixels[static_cast<size_t>((gy * l->height / kGridH) * l->width + gx * l->width / kGridW)];
            const float t = ch(b, 0) / 255.0f;
            for (int c = 0; c < 3; ++c)
                p[static_cast<size_t>((gy * kGridW + gx) * 3 + c)] = ch(a, 24 - 8 * c) * (1 - t) + ch(b, 24 - 8 * c) * t;
        }
    return p;
}

// Mean difference of two pictures per channel, 0..255.
double difference(const Picture& a, const Picture& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / static_cast<double>(a.size());
}

}  // namespace

// Enough that the change shows through the fade at a glance: a look that only shifts its
// hills or tints its sky a little stays under it.
constexpr double kNoticeable = 12.0;

TEST(Art, NoTwoLooksOfAnyStagesAreTheSamePicture) {
    struct Look {
        std::string what;
        Picture picture;
    };
    std::vector<Look> looks;
    // One look is painted at a time, as in a run: each is painted and its picture taken.
    auto take = [&](const std::string& what, eng::TextureId sky) {
        content::showLook(sky);
        looks.push_back({what, pictureOf(sky)});
        content::dropLook(sky);
    };
    for (int stage = 1; stage < game::kRandomStage; ++stage) {
        const std::array<eng::TextureId, 3> ids = content::stageLevelTextures(stage);
        for (size_t i = 0; i < ids.size(); ++i) take("stage " + std::to_string(stage) + " look " + std::to_string(i), ids[i]);
    }
    const std::vector<eng::TextureId> random = content::randomStageTextures();
    for (size_t i = 0; i < random.size(); ++i) take("random look " + std::to_string(i), random[i]);
    for (size_t i = 0; i < looks.size(); ++i)
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_GT(difference(looks[i].picture, looks[j].picture), kNoticeable) << looks[i].what << " and " << looks[j].what;
}

TEST(Art, TheSamePictureForTheSameSizeAndASharperOneForALargerScreen) {
    auto pixelsAt = [](int w, int h) {
        eng::Screen::setSize(w, h);
        const eng::TextureId id = content::stageLevelTextures(4, 2)[2];
        const eng::TextureData* d = eng::TextureLibrary::get(id);
        return std::make_tuple(d->width, d->height, d->pixels);
    };
    const auto first = pixelsAt(1280, 720);
    content::stageLevelTextures(5);  // another stage lets stage 4's pixels go; asked again,
    ASSERT_TRUE(eng::TextureLibrary::get(content::stageLevelTextures(5)[0])->pixels.size() > 0);  // they are painted again
    ASSERT_TRUE(eng::TextureLibrary::get(content::stageLevelTextures(4)[2])->pixels.empty());
    const auto again = pixelsAt(1280, 720);
    EXPECT_TRUE(first == again) << "painted twice for one size, the pictures differ";
    const auto large = pixelsAt(2532, 1170);
    // 2532 x 1170 is wider than 16:9: the view is 1170 rows high, 2080 columns wide.
    EXPECT_GE(std::get<1>(large), 1170);
    EXPECT_GE(std::get<0>(large), 2080);
    EXPECT_GT(std::get<0>(large), std::get<0>(first));
    eng::Screen::setSize(1920, 1080);
}
