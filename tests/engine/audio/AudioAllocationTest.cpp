// The audio path of a steady frame allocates nothing: players synced to the device every
// frame, effects restarted on request, the music streamed from its file, paused and
// resumed, pitch raised.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/audio/Audio.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"

namespace {
std::atomic<long> g_news{0};
}  // namespace

// Counts every allocation made through operator new in this test program.
void* operator new(std::size_t n) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace eng;

TEST(AudioAllocation, SteadyFramesOnTheDeviceAllocateNothing) {
    std::string why;
    auto backend = createOpenALLoopbackBackend(44100, &why);
    ASSERT_TRUE(backend) << why;
    AudioBackend* dev = backend.get();
    AudioSource::setBackend(std::move(backend));
    {
        Engine engine;
        auto& obj = engine.createObject("sound");
        AudioSource& music = obj.addComponent<AudioSource>();
        AudioSource& fx = obj.addComponent<AudioSource>();
        AudioClip b;
        b.samples.assign(4410, -1000);
        b.sampleRate = 22050;
        std::string error;
        const AudioClip* song =
            AudioLibrary::stream(std::string(POLYRUN_BUILD_ASSET_DIR) + "/audio/music_menu.ogg", &error);
        ASSERT_TRUE(song) << error;
        const AudioClip* blip = AudioLibrary::add(std::move(b));
        music.clip = song;
        music.loop = true;
        std::vector<int16_t> mix(2 * 735);

        auto frame = [&](int i) {
            if (i % 7 == 0) {  // an effect request: cut the previous one, start again
                fx.stop();
                fx.clip = blip;
                fx.play();
            }
            if (i % 50 == 10) music.pause();
            if (i % 50 == 20) music.unpause();
            if (i % 100 == 99) music.setPitch(music.pitch() + 0.05f);
            engine.frame(1.0f / 60.0f);
            renderOpenALLoopback(*dev, mix.data(), 735);
        };
        music.play();
        for (int i = 0; i < 120; ++i) frame(i);  // warm-up: voices made, clips uploaded

        const long before = g_news.load();
        for (int i = 0; i < 600; ++i) frame(i);
        EXPECT_EQ(g_news.load() - before, 0);
        EXPECT_TRUE(music.isPlaying());
    }
    AudioSource::setBackend(nullptr);
    AudioLibrary::clear();
}
