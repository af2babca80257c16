// OpenAL Soft backend: turns audio player state into AL source calls.
//
// Every call here returns at once (OpenAL Soft mixes on its own thread, or on the caller's
// request for the loopback device), so syncing from the frame thread never waits on audio.
// A short clip is uploaded once, on its first play. A streamed clip (a tune) is decoded
// from its file a little ahead of the device into a few buffers queued on the player's
// source: each frame's sync refills the ones the device has played, and a looping clip
// goes on from its first frame when the file ends, so the loop is seamless.
//
// A clip stopped while it sounds would end on whatever sample it had reached: a click. So
// every player has a second AL source: the sounding one is handed over to it with its gain
// set to zero, which the mixer ramps down, and is stopped once it has played a little
// further in silence; the player goes on at once on the other source.
#include "engine/audio/OpenALBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define POLYRUN_AL_LOOPBACK 1
#else
// The browser's OpenAL (over Web Audio) has no extension header and no loopback device.
typedef void (*LPALCRENDERSAMPLESSOFT)(ALCdevice*, ALCvoid*, ALCsizei);
#define POLYRUN_AL_LOOPBACK 0
#endif

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// AL_PITCH must stay positive; a zero pitch from a caller means "as slow as it goes".
constexpr float kMinPitch = 0.01f;
// Samples of the clip a cut source plays on at zero gain before it is stopped: more than
// the mixer takes to ramp a gain change down.
constexpr ALint kFadeSamples = 4096;
// A stream keeps this many buffers of a tenth of a second queued: half a second ahead of
// the device at the normal pitch, more than a frame hitch takes.
constexpr int kStreamBuffers = 5;
constexpr int kStreamChunksPerSecond = 10;

class OpenALBackend final : public AudioBackend {
public:
    OpenALBackend(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render)
        : device_(device), context_(context), render_(render) {
        // Both vectors can still outgrow this, which moves their elements, so a Voice pointer must
        // not be kept across a voiceOf() call that may create one. The same goes for Upload
        // pointers and bufferOf().
        voices_.reserve(8);
        uploads_.reserve(32);
    }

    ~OpenALBackend() override {
        makeCurrent();
        for (Voice& v : voices_)
            if (v.owner) deleteSources(v);
        for (Upload& u : uploads_)
            if (u.buffer) alDeleteBuffers(1, &u.buffer);
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool hasDevice() const override { return true; }

    void sync(AudioSource& s) override {
        Voice* v = voiceOf(s, true);
        if (!v) return;
        makeCurrent();
        if (v->fadeActive) finishFade(*v);
        const float gain = s.mute() ? 0.0f : std::max(0.0f, s.volume);
        if (gain != v->gain) {
            alSourcef(v->source, AL_GAIN, gain);
            v->gain = gain;
        }
        const float pitch = std::max(kMinPitch, s.pitch());
        if (pitch != v->pitch) {
            alSourcef(v->source, AL_PITCH, pitch);
            v->pitch = pitch;
        }
        // A stream loops by going on from the start of its file; a source looping its
        // queue would play the queued pieces over again.
        const bool alLoop = s.loop && !(s.clip && s.clip->streamed());
        if (alLoop != v->loop || !v->loopSet) {
            alSourcei(v->source, AL_LOOPING, alLoop ? AL_TRUE : AL_FALSE);
            v->loop = alLoop;
            v->loopSet = true;
        }
        if (v->stream.clip) pump(*v, s);
        if (s.stateVersion == v->version && !s.restart) return;
        v->version = s.stateVersion;

        if (s.restart) {
            s.restart = false;
            stopQuietly(*v);
            bind(*v, s.clip, 0.0f);
            alSourceRewind(v->source);
            if ((v->buffer || v->stream.clip) && s.isPlaying()) alSourcePlay(v->source);
            return;
        }
        ALint state = AL_INITIAL;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        if (!s.isPlaying() && !s.isPaused()) {
            if (state == AL_PLAYING || state == AL_PAUSED) stopQuietly(*v);
            if (v->stream.clip) detach(v->source, v->stream);  // its file closes until the next play
        } else if (s.isPaused()) {
            if (state == AL_PLAYING) alSourcePause(v->source);
        } else if (state == AL_PAUSED) {
            alSourcePlay(v->source);  // resumes where it paused
        } else if (state == AL_INITIAL) {
            // A player that was already playing before this voice existed (a backend swap):
            // pick it up where the frame clock says it is. A stream queued by a restart
            // and held back by a pause is already where the player is.
            if (v->stream.clip && v->stream.clip == s.clip) {
                alSourcePlay(v->source);
            } else {
                bind(*v, s.clip, s.position());
                if (v->buffer) alSourcef(v->source, AL_SEC_OFFSET, s.position());
                if (v->buffer || v->stream.clip) alSourcePlay(v->source);
            }
        }
    }

    void release(AudioSource& s) override {
        Voice* v = voiceOf(s, false);
        s.backendSource = 0;
        if (!v) return;
        makeCurrent();
        deleteSources(*v);
        *v = Voice{};
    }

    bool devicePlaying(const AudioSource& s) const override {
        const Voice* v = findVoice(s);
        // A player that got no voice counts as finished, so AudioSource::onFrame ends its
        // non-looping clip rather than waiting for a sound that never started.
        if (!v) return false;
        makeCurrent();
        ALint state = AL_STOPPED;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        // A paused source gives false as well; onFrame returns for paused players before it asks,
        // so a pause is not taken for the end of the clip.
        return state == AL_PLAYING;
    }

    void releaseClip(const AudioClip& clip) override {
        makeCurrent();
        for (Voice& v : voices_) {
            if (!v.owner) continue;
            if (v.stream.clip == &clip) detach(v.source, v.stream);
            if (v.fadingStream.clip == &clip) {
                detach(v.fading, v.fadingStream);
                v.fadeActive = false;
            }
        }
        Upload* u = uploadOf(clip);
        clip.backendBuffer = 0;
        if (!u) return;
        for (Voice& v : voices_) {
            if (v.owner && u->buffer && v.buffer == u->buffer) {
                alSourceStop(v.source);
                alSourcei(v.source, AL_BUFFER, 0);
                v.buffer = 0;
            }
            if (v.owner && u->buffer && v.fadingBuffer == u->buffer) {
                alSourceStop(v.fading);
                alSourcei(v.fading, AL_BUFFER, 0);
                v.fadingBuffer = 0;
                v.fadeActive = false;
            }
        }
        if (u->buffer) alDeleteBuffers(1, &u->buffer);
        *u = Upload{};
    }

    bool render(int16_t* out, int frames) {
        if (!render_) return false;
        makeCurrent();
        render_(device_, out, frames);
        return true;
    }

private:
    // A streamed clip on one source: its decoder and the buffers queued on that source.
    struct Stream {
        const AudioClip* clip = nullptr;  // nullptr: the source plays no stream
        std::unique_ptr<AudioDecoder> decoder;
        ALuint buffers[kStreamBuffers] = {};
        std::vector<int16_t> chunk;  // one buffer's decoded frames, kept for every refill
        long chunkFrames = 0;
        ALenum format = 0;
        bool loop = false;
        bool ended = false;  // the end of a clip that does not loop has been queued
    };
    struct Voice {
        const AudioSource* owner = nullptr;
        ALuint source = 0;          // the source the player sounds on
        ALuint buffer = 0;          // bound buffer
        ALuint fading = 0;          // the other source: a cut clip dies away on it
        ALuint fadingBuffer = 0;
        ALint fadeFrom = 0;         // its sample offset when it was cut
        bool fadeActive = false;
        uint32_t version = ~0u;     // the player's stateVersion last applied
        float gain = -1.0f;         // impossible values: the first sync applies everything
        float pitch = -1.0f;
        bool loop = false;          // AL_LOOPING as applied
        bool loopSet = false;
        Stream stream;              // what `source` streams
        Stream fadingStream;        // what `fading` streams
    };
    struct Upload {
        const AudioClip* clip = nullptr;
        ALuint buffer = 0;  // 0: the clip could not be uploaded (warned once)
    };

    static void setupSource(ALuint id) {
        // Game sound is not placed in space: every player sounds straight ahead.
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    }

    static void deleteSources(Voice& v) {
        for (ALuint* id : {&v.source, &v.fading}) {
            if (!*id) continue;
            alSourceStop(*id);
            alSourcei(*id, AL_BUFFER, 0);
            alDeleteSources(1, id);
        }
        for (Stream* st : {&v.stream, &v.fadingStream})
            if (st->buffers[0]) alDeleteBuffers(kStreamBuffers, st->buffers);
    }

    // Stops `source` and takes back every buffer queued on it; the stream's buffers stay
    // for its next clip.
    static void detach(ALuint source, Stream& st) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        st.clip = nullptr;
        st.decoder.reset();
        st.ended = false;
    }

    // Decodes the next piece of the stream into `buffer`. False when nothing is left (the
    // end of a clip that does not loop, or a file that cannot be decoded further).
    static bool fill(Stream& st, ALuint buffer) {
        const long channels = st.decoder->channels();
        long got = 0;
        bool wrapped = false;
        while (got < st.chunkFrames) {
            long n = st.decoder->read(st.chunk.data() + got * channels, st.chunkFrames - got);
            if (n > 0) {
                got += n;
                wrapped = false;
                continue;
            }
            // The end of the file (or a file that breaks off): a looping clip goes on from
            // its first frame, once; a file that gives nothing after that is at its end.
            if (n == 0 && st.loop && !wrapped && st.decoder->seek(0)) {
                wrapped = true;
                continue;
            }
            st.ended = true;
            break;
        }
        if (got == 0) return false;
        alBufferData(buffer, st.format, st.chunk.data(), static_cast<ALsizei>(got * channels * sizeof(int16_t)),
                     st.decoder->sampleRate());
        return true;
    }

    // Opens the clip's file at `seconds` and queues the first pieces on `source`.
    bool startStream(ALuint source, Stream& st, const AudioClip& clip, float seconds, bool loop) {
        detach(source, st);
        std::string error;
        std::unique_ptr<AudioDecoder> d = AudioDecoder::open(clip.streamPath, &error);
        const ALenum format = !d ? 0 : d->channels() == 1 ? AL_FORMAT_MONO16 : d->channels() == 2 ? AL_FORMAT_STEREO16 : 0;
        if (!format || d->sampleRate() <= 0 || d->frames() <= 0) {
            Log::warn("OpenAL: cannot stream clip " + clip.name + (error.empty() ? "" : ": " + error) +
                      "; it stays silent.");
            return false;
        }
        if (!st.buffers[0]) {
            alGetError();
            alGenBuffers(kStreamBuffers, st.buffers);
            if (alGetError() != AL_NO_ERROR) {
                for (ALuint& b : st.buffers) b = 0;
                Log::warn("OpenAL: no buffers to stream clip " + clip.name + "; it stays silent.");
                return false;
            }
        }
        const auto from = static_cast<int64_t>(std::max(0.0f, seconds) * static_cast<float>(d->sampleRate()));
        if (from > 0) d->seek(from % d->frames());
        st.chunkFrames = std::max(1L, static_cast<long>(d->sampleRate() / kStreamChunksPerSecond));
        st.chunk.resize(static_cast<size_t>(st.chunkFrames * d->channels()));
        st.format = format;
        st.decoder = std::move(d);
        st.clip = &clip;
        st.loop = loop;
        for (ALuint b : st.buffers) {
            if (!fill(st, b)) break;
            alSourceQueueBuffers(source, 1, &b);
        }
        return true;
    }

    // Refills what the device has played of the player's stream. A source that ran dry
    // (a frame that took longer than the queue lasts) goes on once it has sound again.
    static void pump(Voice& v, const AudioSource& s) {
        if (!s.isPlaying()) return;  // a paused source plays nothing; a stopped one is detached
        Stream& st = v.stream;
        if (st.ended && s.loop && st.decoder->seek(0)) st.ended = false;  // looping from now on
        st.loop = s.loop;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        if (processed <= 0) return;
        bool queued = false;
        for (; processed > 0 && !st.ended; --processed) {
            ALuint b = 0;
            alSourceUnqueueBuffers(v.source, 1, &b);
            if (!fill(st, b)) break;
            alSourceQueueBuffers(v.source, 1, &b);
            queued = true;
        }
        if (!queued) return;
        ALint state = AL_PLAYING;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED) alSourcePlay(v.source);
    }

    // Stops the player's sound. A sounding clip is handed to the fading source at zero gain
    // (finishFade stops it later); a silent or paused one simply stops.
    void stopQuietly(Voice& v) {
        ALint state = AL_STOPPED;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING || v.gain <= 0.0f || !v.fading) {
            alSourceStop(v.source);
            return;
        }
        if (v.fadeActive) detach(v.fading, v.fadingStream);  // an older cut, long silent by now
        std::swap(v.source, v.fading);
        std::swap(v.buffer, v.fadingBuffer);
        std::swap(v.stream, v.fadingStream);
        alSourcef(v.fading, AL_GAIN, 0.0f);
        alGetSourcei(v.fading, AL_SAMPLE_OFFSET, &v.fadeFrom);
        v.fadeActive = true;
        // The player's settings go with it to the source it now sounds on.
        alSourceStop(v.source);
        alSourcef(v.source, AL_GAIN, v.gain);
        alSourcef(v.source, AL_PITCH, v.pitch);
        alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    }

    // Stops a cut clip once it has played on in silence long enough for the ramp to be done
    // (or has ended, or has looped round).
    static void finishFade(Voice& v) {
        ALint state = AL_STOPPED, at = 0;
        alGetSourcei(v.fading, AL_SOURCE_STATE, &state);
        alGetSourcei(v.fading, AL_SAMPLE_OFFSET, &at);
        if (state == AL_PLAYING && at >= v.fadeFrom && at - v.fadeFrom < kFadeSamples) return;
        if (v.fadingStream.clip)
            detach(v.fading, v.fadingStream);  // its buffers and file go back
        else
            alSourceStop(v.fading);
        v.fadeActive = false;
    }

    void makeCurrent() const {
        if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
    }

    // Handles are slot + 1 and checked against the owner, so a handle from another backend
    // (or a reused slot) never reaches the wrong voice.
    const Voice* findVoice(const AudioSource& s) const {
        // Handle 0 means no voice, and handle 3 means voices_[2]. The range check comes before the
        // index because another backend may have given out a higher handle.
        if (s.backendSource == 0 || s.backendSource > voices_.size()) return nullptr;
        const Voice& v = voices_[s.backendSource - 1];
        return v.owner == &s ? &v : nullptr;
    }

    Voice* voiceOf(AudioSource& s, bool create) {
        if (const Voice* found = findVoice(s)) return const_cast<Voice*>(found);
        if (!create) return nullptr;
        makeCurrent();
        alGetError();
        ALuint id = 0;
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR || id == 0) {
            if (!sourceWarned_) Log::warn("OpenAL: no more sources; a player stays silent.");
            sourceWarned_ = true;
            return nullptr;
        }
        setupSource(id);
        // The second source is a nicety: without it a cut simply stops.
        ALuint second = 0;
        alGenSources(1, &second);
        if (alGetError() != AL_NO_ERROR) second = 0;
        if (second) setupSource(second);
        size_t slot = 0;
        while (slot < voices_.size() && voices_[slot].owner) ++slot;
        if (slot == voices_.size()) voices_.emplace_back();
        Voice& v = voices_[slot];
        v = Voice{};
        v.owner = &s;
        v.source = id;
        v.fading = second;
        s.backendSource = static_cast<uint32_t>(slot + 1);
        return &v;
    }

    Upload* uploadOf(const AudioClip& clip) {
        if (clip.backendBuffer == 0 || clip.backendBuffer > uploads_.size()) return nullptr;
        Upload& u = uploads_[clip.backendBuffer - 1];
        return u.clip == &clip ? &u : nullptr;
    }

    ALuint bufferOf(const AudioClip& clip) {
        // A failed upload is found here too, with buffer 0, so it is neither tried nor logged
        // again.
        if (Upload* u = uploadOf(clip)) return u->buffer;
        size_t slot = 0;
        while (slot < uploads_.size() && uploads_[slot].clip) ++slot;
        if (slot == uploads_.size()) uploads_.emplace_back();
        Upload& u = uploads_[slot];
        // The slot is claimed before anything can fail; that is how a failure is remembered until
        // releaseClip() frees the slot.
        u = Upload{&clip, 0};
        clip.backendBuffer = static_cast<uint32_t>(slot + 1);

        // Zero marks a layout without a format here, such as 6 channels.
        ALenum format = clip.channels == 1 ? AL_FORMAT_MONO16 : clip.channels == 2 ? AL_FORMAT_STEREO16 : 0;
        if (!format || clip.samples.empty() || clip.sampleRate <= 0) {
            Log::warn("OpenAL: clip " + clip.name + " has a layout the device cannot play; it stays silent.");
            return 0;
        }
        makeCurrent();
        alGetError();
        ALuint id = 0;
        alGenBuffers(1, &id);
        // The size is in bytes: one second of stereo at 44100 Hz is 88200 samples, so 176400
        // bytes.
        alBufferData(id, format, clip.samples.data(), static_cast<ALsizei>(clip.samples.size() * sizeof(int16_t)),
                     clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            if (id) alDeleteBuffers(1, &id);
            Log::warn("OpenAL: cannot upload clip " + clip.name + "; it stays silent.");
            return 0;
        }
        u.buffer = id;
        return id;
    }

    // Puts `clip` on the player's source, a stream starting at `seconds`.
    void bind(Voice& v, const AudioClip* clip, float seconds) {
        if (clip && clip->streamed()) {
            v.buffer = 0;
            startStream(v.source, v.stream, *clip, seconds, v.owner->loop);
            return;
        }
        if (v.stream.clip) detach(v.source, v.stream);
        // A clip whose file has not arrived is silent, with nothing to upload yet.
        ALuint buf = clip && !clip->waiting ? bufferOf(*clip) : 0;
        if (buf == v.buffer) return;
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buf));
        v.buffer = buf;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    LPALCRENDERSAMPLESSOFT render_;  // set for the loopback device only
    std::vector<Voice> voices_;
    std::vector<Upload> uploads_;
    bool sourceWarned_ = false;
};

// Takes over the device: it is closed here if the context fails, and otherwise belongs to the
// backend, whose destructor closes it.
std::unique_ptr<AudioBackend> finish(ALCdevice* device, const ALCint* attrs, LPALCRENDERSAMPLESSOFT render,
                                     std::string* error) {
    ALCcontext* context = alcCreateContext(device, attrs);
    if (!context) {
        if (error) *error = "cannot create an OpenAL context";
        alcCloseDevice(device);
        return nullptr;
    }
    alcMakeContextCurrent(context);
    return std::make_unique<OpenALBackend>(device, context, render);
}

}  // namespace

std::unique_ptr<AudioBackend> createOpenALBackend(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no audio output device could be opened";
        return nullptr;
    }
    return finish(device, nullptr, nullptr, error);
}

std::unique_ptr<AudioBackend> createOpenALLoopbackBackend(int sampleRate, std::string* error) {
#if !POLYRUN_AL_LOOPBACK
    (void)sampleRate;
    if (error) *error = "OpenAL has no loopback device";
    return nullptr;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (error) *error = "OpenAL has no loopback device";
        return nullptr;
    }
    // These are extension functions, so they are looked up at run time rather than linked, and any
    // of them may come back null.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) {
        if (error) *error = "OpenAL loopback functions missing";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        if (error) *error = "cannot open the OpenAL loopback device";
        return nullptr;
    }
    if (!supported(device, sampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        if (error) *error = "loopback format not supported";
        alcCloseDevice(device);
        return nullptr;
    }
    // Key and value pairs ended by a 0. Stereo and short must match the int16 pairs that
    // renderOpenALLoopback hands to render().
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY,            sampleRate,      0};
    return finish(device, attrs, render, error);
#endif
}

bool renderOpenALLoopback(AudioBackend& backend, int16_t* stereoOut, int frames) {
    auto* al = dynamic_cast<OpenALBackend*>(&backend);
    // The cast gives null for another kind of backend, and render() returns false on an ordinary
    // output device, which has no render function.
    return al && al->render(stereoOut, frames);
}

}  // namespace eng
