// Cost of the audio work on the frame thread: the per-frame device sync of the sound
// manager's three players, and an effect request (stop, new clip, play).
#include <benchmark/benchmark.h>

#include "engine/audio/Audio.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

// Times AudioSource calls against an OpenAL loopback backend, which mixes into memory and needs no
// sound card. Each benchmark builds its own Rig and must see open() succeed before it touches the
// players. The backend and the clip library are shared statics, so the destructor resets both; its
// body runs before the engine member, and the players in it, are destroyed.
struct Rig {
    Engine engine;
    AudioBackend* dev = nullptr;
    AudioSource* players[3] = {};
    const AudioClip* clips[2] = {};

    bool open() {
        std::string why;
        auto b = createOpenALLoopbackBackend(44100, &why);
        if (!b) return false;
        // Taken before the move below, which leaves b empty.
        dev = b.get();
        AudioSource::setBackend(std::move(b));
        auto& obj = engine.createObject("sound");
        for (auto*& p : players) p = &obj.addComponent<AudioSource>();
        for (int i = 0; i < 2; ++i) {
            AudioClip c;
            c.sampleRate = 22050;
            // One second of a constant level: 500 in the first clip, 1000 in the second.
            c.samples.assign(22050, static_cast<int16_t>(500 * (i + 1)));
            clips[i] = AudioLibrary::add(std::move(c));
        }
        players[0]->clip = clips[0];
        players[0]->loop = true;
        players[0]->play();
        return true;
    }
    ~Rig() {
        AudioSource::setBackend(nullptr);
        AudioLibrary::clear();
    }
};

void BM_AudioPlayersSyncPerFrame(benchmark::State& state) {
    Rig rig;
    if (!rig.open()) {
        state.SkipWithError("no loopback device");
        return;
    }
    // One iteration is three onFrame() calls: player 0 looping, players 1 and 2 never started.
    for (auto _ : state)
        for (AudioSource* p : rig.players) p->onFrame();
}
BENCHMARK(BM_AudioPlayersSyncPerFrame);

void BM_AudioEffectRequest(benchmark::State& state) {
    Rig rig;
    if (!rig.open()) {
        state.SkipWithError("no loopback device");
        return;
    }
    AudioSource& fx = *rig.players[1];
    int i = 0;
    for (auto _ : state) {
        fx.stop();
        // The index runs 0, 1, 0, 1, so each request brings a different clip from the one before.
        fx.clip = rig.clips[(i++) & 1];
        fx.play();
    }
}
BENCHMARK(BM_AudioEffectRequest);

}  // namespace

BENCHMARK_MAIN();
