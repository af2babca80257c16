// Audio player state, the clip library and the silent backend.
#include "engine/audio/Audio.h"

#include <cmath>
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

namespace {
const AudioClip* waitingClip(const std::string& name, bool streamed, int edgeFrames) {
    for (auto& c : clips())
        if (c->waiting && c->name == name) return c.get();
    AudioClip clip;
    clip.name = name;
    clip.waiting = true;
    clip.streamOnArrival = streamed;
    clip.edgeFramesOnArrival = edgeFrames;
    return AudioLibrary::add(std::move(clip));
}
}  // namespace

const AudioClip* AudioLibrary::waitFor(const std::string& name) { return waitingClip(name, true, 0); }

const AudioClip* AudioLibrary::waitToLoad(const std::string& name, int edgeFrames) {
    return waitingClip(name, false, edgeFrames);
}

bool AudioLibrary::arrive(const std::string& name, const std::string& path, std::string* error) {
    AudioClip* waiting = nullptr;
    for (auto& c : clips())
        if (c->waiting && c->name == name) waiting = c.get();
    if (!waiting) {
        if (error) *error = "no clip waits for " + name;
        return false;
    }
    AudioClip read;
    if (waiting->streamOnArrival ? !AudioLibrary::readInfo(path, read, error)
                                 : !AudioLibrary::read(path, read, error, waiting->edgeFramesOnArrival))
        return false;
    // The device's copy (of nothing) goes; the next play streams the file or uploads the samples.
    AudioSource::backend().releaseClip(*waiting);
    waiting->sampleRate = read.sampleRate;
    waiting->channels = read.channels;
    waiting->samples = std::move(read.samples);
    waiting->streamPath = std::move(read.streamPath);
    waiting->streamFrames = read.streamFrames;
    waiting->waiting = false;
    ++waiting->revision;
    return true;
}

void AudioLibrary::clear() {
    // A device may still hold a copy of a clip (and a source may be bound to it).
    for (auto& c : clips()) AudioSource::backend().releaseClip(*c);
    clips().clear();
}

void AudioSource::setBackend(std::unique_ptr<AudioBackend> backend) {
    backendSlot() = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

AudioBackend& AudioSource::backend() { return *backendSlot(); }

// A player that never got its onCreate gets no onDestroy either; make sure its device
// voice goes all the same (release is a no-op for a player without one).
AudioSource::~AudioSource() { backend().release(*this); }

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
    seenClip_ = clip;
    seenRevision_ = clip ? clip->revision : 0;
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
    if (clip != seenClip_ || (clip && clip->revision != seenRevision_)) {
        // The same clip with new samples: its file has just arrived. A looping player that
        // was playing it (silently) starts it from the beginning and stays as it was: a
        // paused player stays paused, so an arrival never resumes music the game has
        // paused. A one-shot heard now would come late for what it marked: it ends.
        const bool arrived = clip == seenClip_;
        seenClip_ = clip;
        seenRevision_ = clip ? clip->revision : 0;
        if (arrived && playing_) {
            if (loop) {
                position_ = 0.0f;
                restart = true;
            } else {
                playing_ = false;
                paused_ = false;
                position_ = 0.0f;
            }
            changed();
        }
    }
    AudioBackend& b = backend();
    const bool device = b.hasDevice();
    // loop and volume are plain fields; the per-frame sync applies them (cheap when nothing
    // changed: the backend compares with what it last applied).
    if (device) b.sync(*this);
    if (!playing_ || paused_ || !clip) return;
    // Sound runs on wall-clock time, not game time: a paused game pauses the music
    // explicitly, never through the time scale.
    position_ += engine().unscaledDeltaTime() * pitch_;
    const float len = clip->duration();
    if (device && !loop) {
        // The device is the clock: the clip has ended when the device has played it out,
        // whatever the frame timer says (latency, a frame hitch, a stalled mixer).
        if (!b.devicePlaying(*this)) {
            playing_ = false;
            position_ = 0.0f;
            changed();
        } else if (len > 0.0f && position_ > len) {
            position_ = len;
        }
        return;
    }
    if (len > 0.0f && position_ >= len) {
        if (loop) {
            position_ = std::fmod(position_, len);
        } else {
            playing_ = false;
            position_ = 0.0f;
            changed();
        }
    }
}

void AudioSource::onDestroy() { backend().release(*this); }

}  // namespace eng
