// Audio player state, the clip library and the silent backend.
#include "engine/audio/Audio.h"

#include <memory>

#include "engine/core/Engine.h"

namespace eng {

namespace {
class NullBackend : public AudioBackend {
public:
    bool hasDevice() const override { return false; }
    void sync(AudioSource&) override {}
    void release(AudioSource&) override {}
    bool devicePlaying(const AudioSource&) const override { return false; }
};

std::unique_ptr<AudioBackend>& backendSlot() {
    static std::unique_ptr<AudioBackend> b = std::make_unique<NullBackend>();
    return b;
}

std::vector<std::unique_ptr<AudioClip>>& clips() {
    static std::vector<std::unique_ptr<AudioClip>> v;
    return v;
}
}  // namespace

const AudioClip* AudioLibrary::add(AudioClip clip) {
    clips().push_back(std::make_unique<AudioClip>(std::move(clip)));
    return clips().back().get();
}

void AudioLibrary::clear() { clips().clear(); }

void AudioSource::setBackend(std::unique_ptr<AudioBackend> backend) {
    backendSlot() = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

AudioBackend& AudioSource::backend() { return *backendSlot(); }

AudioSource::~AudioSource() = default;

void AudioSource::changed() {
    ++stateVersion;
    backend().sync(*this);
}

void AudioSource::setPitch(float p) {
    if (p == pitch_) return;
    pitch_ = p;
    changed();
}

void AudioSource::setMute(bool m) {
    if (m == mute_) return;
    mute_ = m;
    changed();
}

void AudioSource::play() {
    playing_ = clip != nullptr;
    paused_ = false;
    position_ = 0.0f;
    restart = true;
    changed();
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0.0f;
    changed();
}

void AudioSource::pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    changed();
}

void AudioSource::unpause() {
    if (!paused_) return;
    paused_ = false;
    changed();
}

void AudioSource::onFrame() {
    if (!playing_ || paused_ || !clip) return;
    // Sound runs on wall-clock time, not game time: a paused game pauses the music
    // explicitly, never through the time scale.
    position_ += engine().unscaledDeltaTime() * pitch_;
    float len = clip->duration();
    if (len > 0.0f && position_ >= len) {
        if (loop) {
            while (position_ >= len) position_ -= len;
        } else {
            playing_ = false;
            position_ = 0.0f;
            changed();
        }
    }
}

void AudioSource::onDestroy() { backend().release(*this); }

}  // namespace eng
