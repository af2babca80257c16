// Audio clips and audio players. Players keep their state (clip, loop, pitch, mute,
// playing, paused) whether or not a device exists, so the game behaves the same headless;
// the backend turns that state into sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class AudioClip {
public:
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved
    // A streamed clip holds no samples: the device decodes its file a little ahead of
    // what it plays (the tunes, a minute of stereo each, would take megabytes decoded).
    std::string streamPath;
    int64_t streamFrames = 0;
    bool streamed() const { return !streamPath.empty(); }
    int64_t frames() const {
        return streamed() ? streamFrames : channels > 0 ? static_cast<int64_t>(samples.size() / static_cast<size_t>(channels)) : 0;
    }
    float duration() const { return sampleRate > 0 ? static_cast<float>(frames()) / sampleRate : 0.0f; }
    // The backend's handle once uploaded. Uploading is a cache and not a change of the
    // clip, so the backend may set it through a const clip.
    mutable uint32_t backendBuffer = 0;
    // A clip whose file has not arrived yet holds no samples and waits under its name;
    // each arrival of its file bumps the revision, and its players start it afresh.
    bool waiting = false;
    uint32_t revision = 0;
    // How a waiting clip takes its file when it arrives: streamed (a tune), or loaded whole
    // with this many frames ramped at each end (an effect, as AudioLibrary::load does).
    bool streamOnArrival = true;
    int edgeFramesOnArrival = 0;
};

// Frames at each end of a one-shot clip ramped to exact zero on loading: decoded from a
// lossy file, a clip that was silent at its ends rings a little about zero there, and a
// clip started or cut on a sample off zero clicks. Under a millisecond, well inside the
// effects' own fades.
inline constexpr int kOneShotEdgeFrames = 32;

// Owns every loaded clip for the life of the process.
class AudioLibrary {
public:
    // Loads a WAV or OGG file (libsndfile). On failure returns nullptr and fills `error`.
    // `edgeFrames` at each end are ramped to zero (kOneShotEdgeFrames for a clip that does
    // not loop; a loop's seam is no end).
    static const AudioClip* load(const std::string& path, std::string* error = nullptr, int edgeFrames = 0);
    // A clip played from its file as it sounds (WAV or OGG): only its layout and length
    // are read now. On failure returns nullptr and fills `error`.
    static const AudioClip* stream(const std::string& path, std::string* error = nullptr);
    // Adds a clip made in memory (tests, generated sounds).
    static const AudioClip* add(AudioClip clip);
    static void clear();
    // Reads a WAV or OGG file into `clip` (its samples and layout) without adding it,
    // `edgeFrames` at each end ramped to zero as load() does.
    static bool read(const std::string& path, AudioClip& clip, std::string* error = nullptr, int edgeFrames = 0);
    // Makes `clip` a streamed clip of the file at `path` (its layout and length).
    static bool readInfo(const std::string& path, AudioClip& clip, std::string* error = nullptr);

    // A silent clip that stands for a file still on its way (the browser downloads the
    // sounds after the first frame). A player may play it at once; it sounds once the file
    // has arrived. A tune streams its file then; an effect (`edgeFrames` >= 0) loads it
    // whole, its ends ramped as load() does.
    static const AudioClip* waitFor(const std::string& name);
    static const AudioClip* waitToLoad(const std::string& name, int edgeFrames);
    // The file of the waiting clip `name` is at `path`: that clip sounds from now on. Every
    // looping player of the clip starts it from the beginning in the state the player is in
    // (paused stays paused, its pitch and mute as they are), at its next frame; a one-shot
    // that was playing it silently ends there (its moment has passed).
    // False, with `error`, when no clip waits under that name or the file cannot be read.
    static bool arrive(const std::string& name, const std::string& path, std::string* error = nullptr);
};

class AudioSource;

// What makes sound. The null backend (no device, --headless) makes none.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool hasDevice() const = 0;
    // Called when a player's state changes and, with a device, every frame for every
    // player (picking up plain fields such as loop and volume). Must return at once.
    virtual void sync(AudioSource& source) = 0;
    virtual void release(AudioSource& source) = 0;
    // True while the device still plays the source's clip (false for the null backend).
    virtual bool devicePlaying(const AudioSource& source) const = 0;
    // The clip is about to be freed: drop its device copy and detach it from any source.
    virtual void releaseClip(const AudioClip& /*clip*/) {}
};

class AudioSource : public Component {
public:
    const char* className() const override { return "AudioSource"; }
    ~AudioSource() override;

    const AudioClip* clip = nullptr;
    bool loop = false;
    float volume = 1.0f;

    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool mute() const { return mute_; }
    void setMute(bool m);

    void play();     // from the beginning
    void stop();
    void pause();
    void unpause();
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Seconds into the clip (advanced by unscaled frame time times pitch).
    float position() const { return position_; }

    // With a device, follows it: applies plain-field changes (loop, volume) and ends a
    // non-looping clip when the device has finished it. Without one, runs on frame time.
    void onFrame() override;
    void onDestroy() override;

    uint32_t backendSource = 0;   // the backend's handle
    uint32_t stateVersion = 0;    // bumped at every change the backend must apply
    bool restart = false;         // play() asked for a restart since the last sync

    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();

private:
    void changed();
    // The clip (and its revision) this player last saw: a new revision of the same clip
    // is its file arriving.
    const AudioClip* seenClip_ = nullptr;
    uint32_t seenRevision_ = 0;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0.0f;
};

}  // namespace eng
