// Where a texture's picture lives: a window's renderer takes the pixels of what it uploads
// and the library lets them go (the art is megabytes; the CPU keeps no second copy), yet
// the texture is still drawn and counts as painted; a picture let go leaves the renderer
// too; the renderer's end hands its pictures back as unpainted. The headless rasteriser
// leaves the library its pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/ShapeBatch.h"

using namespace eng;
using namespace eng::render;

namespace {

struct SoftwareGpu : ::testing::Test {
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    void SetUp() override {
        target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(target, nullptr);
        sdl = SDL_CreateSoftwareRenderer(target);  // a renderer of SDL's, as a window has
        ASSERT_NE(sdl, nullptr);
    }
    void TearDown() override {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        TextureLibrary::clear();
    }
    static TextureId picture(uint32_t texel) {
        TextureData d;
        d.name = "art";
        d.width = 8;
        d.height = 4;
        d.pixels.assign(32, texel);
        return TextureLibrary::add(std::move(d));
    }
};

}  // namespace

TEST_F(SoftwareGpu, AWindowKeepsTheOnlyCopyOfWhatItUploaded) {
    TextureCache cache;
    cache.setRenderer(sdl, false);
    const TextureId id = picture(0xff0000ffu);
    const TextureData* d = TextureLibrary::get(id);

    SDL_Texture* gpu = cache.get(id).gpu;
    ASSERT_NE(gpu, nullptr);
    EXPECT_TRUE(d->pixels.empty()) << "the CPU copy goes once the GPU has it";
    EXPECT_TRUE(d->released);
    EXPECT_TRUE(TextureLibrary::painted(d));
    EXPECT_EQ(cache.get(id).gpu, gpu) << "drawn again from the GPU's copy, not uploaded again";
    EXPECT_EQ(cache.uploadCount(), 1u);

    // Let go by the art cache: it stops being drawn, and the GPU's copy goes with it.
    TextureLibrary::letGo(id);
    EXPECT_FALSE(TextureLibrary::painted(d));
    EXPECT_EQ(cache.get(id).gpu, nullptr);

    // Painted again: uploaded again, and let go here again.
    TextureData* m = TextureLibrary::getMutable(id);
    m->pixels.assign(32, 0x00ff00ffu);
    ++m->version;
    EXPECT_NE(cache.get(id).gpu, nullptr);
    EXPECT_EQ(cache.uploadCount(), 2u);
    EXPECT_TRUE(d->pixels.empty());

    // The renderer ends: nothing holds the picture any more, so it is unpainted and its
    // maker paints it again when asked.
    cache.clear();
    EXPECT_FALSE(TextureLibrary::painted(d));
}

TEST_F(SoftwareGpu, TheHeadlessRasteriserLeavesTheLibraryItsPixels) {
    TextureCache cache;
    cache.setRenderer(sdl, true);
    const TextureId id = picture(0x00ff00ffu);
    EXPECT_NE(cache.get(id).argb, nullptr);
    const TextureData* d = TextureLibrary::get(id);
    EXPECT_EQ(d->pixels.size(), 32u);
    EXPECT_FALSE(d->released);
    cache.clear();
    EXPECT_EQ(d->pixels.size(), 32u);
}

// After a reset, each lost picture comes back once, through its owner's restore, and only
// if it was lost: one the owner let go meanwhile stays gone, one without a restore stays
// unpainted (its owner paints it when next asked), one still on the CPU is left alone.
TEST_F(SoftwareGpu, ALostPictureComesBackThroughItsOwnerOnce) {
    TextureCache cache;
    cache.setRenderer(sdl, false);
    const TextureId restored = picture(0xff0000ffu), letGo = picture(0x00ff00ffu), orphan = picture(0x0000ffffu),
                    neverUploaded = picture(0xffffffffu);
    int restores[4] = {};
    const TextureId ids[4] = {restored, letGo, orphan, neverUploaded};
    for (int i = 0; i < 4; ++i) {
        if (ids[i] == orphan) continue;
        TextureLibrary::setRestore(ids[i], [&, i] {
            ++restores[i];
            TextureData again;
            again.width = 8;
            again.height = 4;
            again.pixels.assign(32, 0x12345678u);
            TextureLibrary::replace(ids[i], std::move(again));
        });
    }
    for (TextureId id : {restored, letGo, orphan}) ASSERT_NE(cache.get(id).gpu, nullptr);

    EXPECT_EQ(TextureLibrary::restoreLost(), 0u) << "nothing is lost before a reset";
    TextureLibrary::loseReleased();
    cache.clear();
    TextureLibrary::letGo(letGo);
    EXPECT_EQ(TextureLibrary::restoreLost(), 1u);
    EXPECT_EQ(TextureLibrary::restoreLost(), 0u) << "restored once, not at every frame";

    EXPECT_EQ(restores[0], 1);
    EXPECT_EQ(TextureLibrary::get(restored)->pixels, std::vector<uint32_t>(32, 0x12345678u));
    EXPECT_NE(cache.get(restored).gpu, nullptr) << "uploaded again";
    EXPECT_EQ(restores[1], 0);
    EXPECT_FALSE(TextureLibrary::painted(TextureLibrary::get(letGo)));
    EXPECT_FALSE(TextureLibrary::painted(TextureLibrary::get(orphan)));
    EXPECT_EQ(restores[3], 0);
    EXPECT_EQ(TextureLibrary::get(neverUploaded)->pixels.size(), 32u);
}

// A picture let go and never drawn again under its id (a look gone behind a fade) leaves
// the renderer at its next frame, headless and in a window alike; one still painted stays.
TEST_F(SoftwareGpu, APictureLetGoLeavesTheRendererThoughNeverDrawnAgain) {
    for (bool soft : {true, false}) {
        SCOPED_TRACE(soft ? "headless" : "window");
        TextureCache cache;
        cache.setRenderer(sdl, soft);
        const TextureId gone = picture(0xff0000ffu), kept = picture(0x00ff00ffu);
        ASSERT_TRUE(cache.get(gone));
        ASSERT_TRUE(cache.get(kept));
        EXPECT_EQ(cache.heldTexels(), 64u);
        cache.dropLetGo();
        EXPECT_EQ(cache.heldTexels(), 64u) << "nothing let go: nothing dropped";
        TextureLibrary::letGo(gone);
        cache.dropLetGo();
        EXPECT_EQ(cache.heldTexels(), 32u);
        EXPECT_TRUE(cache.get(kept));
        cache.clear();
    }
}
