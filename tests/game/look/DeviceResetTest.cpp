// A lost GPU (a device reset, a browser's lost WebGL context) takes the only copy of the
// art a window's renderer holds. The reset arrives as an SDL event; the next frame must be
// the same picture as before it, every texture the scene draws painted again, and a frame
// without a reset must repaint nothing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <ostream>
#include <string>
#include <vector>

#include "LookFixture.h"
#include "engine/platform/Input.h"
#include "engine/render/Texture.h"

namespace {

using look_test::Frame;
using look_test::Scene;

struct Drawn {
    eng::TextureId id;
    uint32_t version;
};

std::vector<Drawn> drawnTextures() {
    std::vector<Drawn> out;
    const eng::Renderer::FrameDraws f = eng::Renderer::lastFrameDraws();
    if (!f.textures) return out;
    for (const eng::TextureDraw& d : *f.textures) out.push_back({d.texture, eng::TextureLibrary::get(d.texture)->version});
    return out;
}

size_t differingPixels(const Frame& a, const Frame& b) {
    if (a.px.size() != b.px.size()) return a.px.size() + b.px.size();
    size_t n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
    return n;
}

struct ResetCase {
    const char* name;
    const char* what;
    int scene;
    Uint32 event;
};
void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.what; }

class DeviceReset : public ::testing::TestWithParam<ResetCase> {};

}  // namespace

TEST_P(DeviceReset, TheNextFrameIsWholeAgain) {
    const ResetCase& c = GetParam();
    Scene s(c.scene, 844, 390, {}, /*windowed=*/true);
    if (!s.opened) GTEST_SKIP() << "no window on this machine: " << s.openError;
    eng::Input input(s.renderer);
    s.step(30);
    const Frame before = s.draw();
    const std::vector<Drawn> drawn = drawnTextures();
    ASSERT_FALSE(drawn.empty()) << c.what << " draws library art";
    for (const Drawn& d : drawn)
        EXPECT_TRUE(eng::TextureLibrary::get(d.id)->released) << eng::TextureLibrary::get(d.id)->name << ": the window keeps the only copy";

    // No reset: nothing is painted or uploaded again, and the picture stands.
    EXPECT_TRUE(input.pump(s.e));
    EXPECT_EQ(eng::TextureLibrary::restoreLost(), 0u);
    EXPECT_EQ(differingPixels(s.draw(), before), 0u);
    for (const Drawn& d : drawn) {
        const eng::TextureData* t = eng::TextureLibrary::get(d.id);
        EXPECT_EQ(t->version, d.version) << t->name << " was repainted without a reset";
        EXPECT_TRUE(t->pixels.empty()) << t->name;
    }

    // The reset, as SDL delivers it: every picture is gone until its owner restores it.
    SDL_Event ev{};
    ev.type = c.event;
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
    EXPECT_TRUE(input.pump(s.e));
    for (const Drawn& d : drawn)
        EXPECT_FALSE(eng::TextureLibrary::painted(eng::TextureLibrary::get(d.id))) << eng::TextureLibrary::get(d.id)->name;

    // The next frame restores them first: the same picture, texel for texel.
    const Frame after = s.draw();
    for (const Drawn& d : drawn) {
        const eng::TextureData* t = eng::TextureLibrary::get(d.id);
        EXPECT_TRUE(t->released) << t->name << " is drawn again from a fresh upload";
        EXPECT_GT(t->version, d.version) << t->name;
    }
    EXPECT_EQ(differingPixels(after, before), 0u) << c.what << ": the frame after the reset is not the frame before it";
}

INSTANTIATE_TEST_SUITE_P(Scenes, DeviceReset,
                         ::testing::Values(ResetCase{"MenuDevice", "the menu, device reset", 0, SDL_RENDER_DEVICE_RESET},
                                           ResetCase{"MeadowDevice", "the meadow stage, device reset", 1, SDL_RENDER_DEVICE_RESET},
                                           ResetCase{"CityTargets", "the city stage, targets reset", 3, SDL_RENDER_TARGETS_RESET}),
                         [](const ::testing::TestParamInfo<ResetCase>& i) { return std::string(i.param.name); });
