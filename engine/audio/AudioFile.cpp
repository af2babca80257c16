// Reading the game's sounds: WAV and OGG with libsndfile on the desktop; on the web, where
// every sound ships as OGG Vorbis, through vorbisfile alone. The web leaves libsndfile out of
// its download: its other formats and codecs were about a tenth of the wasm and read nothing.
#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioDecoder.h"

#if POLYRUN_VORBISFILE
#include <vorbis/vorbisfile.h>
#else
#include <sndfile.h>
#endif

namespace eng {

namespace {

#if !POLYRUN_VORBISFILE
// Turns a sound file into an AudioClip, either with its samples decoded into memory or as a path
// and length for playback to decode later. One of two decoders is compiled in, and both sit behind
// AudioDecoder, whose open() fills rate, channel count and frame total before a caller gets the
// object. read() and readInfo() each open their own decoder, copy its layout into the caller's
// clip and close the file on return; load() and stream() wrap them and add the clip to the library
// only on success.
class SndfileDecoder final : public AudioDecoder {
public:
    bool open(const std::string& path, std::string* error) {
        SF_INFO info{};
        file_ = sf_open(path.c_str(), SFM_READ, &info);
        if (!file_) {
            // A failed sf_open leaves no handle to ask, so the null argument fetches the library's
            // last open error.
            if (error) *error = std::string("cannot read audio file ") + path + ": " + sf_strerror(nullptr);
            return false;
        }
        rate_ = info.samplerate;
        channels_ = info.channels;
        frames_ = info.frames;
        return true;
    }
    ~SndfileDecoder() override {
        if (file_) sf_close(file_);
    }
    long read(int16_t* out, long frames) override { return static_cast<long>(sf_readf_short(file_, out, frames)); }
    bool seek(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) == frame; }

private:
    SNDFILE* file_ = nullptr;
};
#else
class VorbisDecoder final : public AudioDecoder {
public:
    bool open(const std::string& path, std::string* error) {
        if (ov_fopen(path.c_str(), &vf_) != 0) {
            if (error) *error = "cannot read audio file " + path + ": not an OGG Vorbis file";
            return false;
        }
        // ov_clear may only run on a file that opened; after a failed ov_fopen the destructor must
        // leave vf_ alone.
        opened_ = true;
        const vorbis_info* info = ov_info(&vf_, -1);
        rate_ = static_cast<int>(info->rate);
        channels_ = info->channels;
        frames_ = ov_pcm_total(&vf_, -1);
        return true;
    }
    ~VorbisDecoder() override {
        if (opened_) ov_clear(&vf_);
    }
    long read(int16_t* out, long frames) override {
        const long frameBytes = 2L * channels_;
        long want = frames * frameBytes, got = 0;
        int section = 0;
        // ov_read hands back at most about one packet per call, so it is repeated until the
        // request is filled or the file ends.
        while (got < want) {
            // The arguments 0, 2, 1 ask for little-endian, 16-bit, signed samples, which fit
            // int16_t directly on a little-endian machine.
            long n = ov_read(&vf_, reinterpret_cast<char*>(out) + got, static_cast<int>(want - got), 0, 2, 1, &section);
            if (n == OV_HOLE) continue;  // a gap in the stream: the decoder picks up after it
            if (n < 0) return -1;
            if (n == 0) break;
            got += n;
        }
        return got / frameBytes;
    }
    bool seek(int64_t frame) override { return ov_pcm_seek(&vf_, frame) == 0; }

private:
    OggVorbis_File vf_{};
    bool opened_ = false;
};
#endif

}  // namespace

std::unique_ptr<AudioDecoder> AudioDecoder::open(const std::string& path, std::string* error) {
#if POLYRUN_VORBISFILE
    auto d = std::make_unique<VorbisDecoder>();
#else
    auto d = std::make_unique<SndfileDecoder>();
#endif
    if (!d->open(path, error)) return nullptr;
    return d;
}

bool AudioLibrary::read(const std::string& path, AudioClip& clip, std::string* error, int edgeFrames) {
    clip.name = path;
    std::unique_ptr<AudioDecoder> d = AudioDecoder::open(path, error);
    if (!d) return false;
    clip.sampleRate = d->sampleRate();
    clip.channels = d->channels();
    const size_t channels = static_cast<size_t>(clip.channels);
    // vorbisfile reports an unknown length as a negative number; clamping it to 0 keeps the cast
    // from asking for a huge buffer.
    clip.samples.resize(static_cast<size_t>(std::max<int64_t>(d->frames(), 0)) * channels);
    long got = clip.samples.empty() ? 0 : d->read(clip.samples.data(), static_cast<long>(d->frames()));
    if (got < 0) {
        if (error) *error = "cannot decode audio file " + path;
        return false;
    }
    // A file may deliver fewer frames than it announced: 990 of 1000 stereo frames cut the buffer
    // from 2000 values to 1980, so no undecoded zeros trail the sound.
    clip.samples.resize(static_cast<size_t>(got) * channels);
    if (clip.samples.empty()) {
        if (error) *error = "audio file " + path + " holds no samples";
        return false;
    }
    const size_t frames = clip.samples.size() / channels;
    // Capping at half the clip keeps the two ramps apart, so no sample is scaled twice: 50 frames
    // with edgeFrames 32 ramp 25 at each end. A negative edgeFrames means no ramp.
    const size_t ramp = std::min(static_cast<size_t>(std::max(edgeFrames, 0)), frames / 2);
    for (size_t i = 0; i < ramp; ++i) {
        // With a ramp of 32 the gain runs 0, 1/32 up to 31/32, so the outermost frame is exactly
        // zero and the first frame past the ramp is untouched.
        const float g = static_cast<float>(i) / static_cast<float>(ramp);
        for (size_t c = 0; c < channels; ++c) {
            int16_t& head = clip.samples[i * channels + c];
            int16_t& tail = clip.samples[(frames - 1 - i) * channels + c];
            head = static_cast<int16_t>(std::lround(head * g));
            tail = static_cast<int16_t>(std::lround(tail * g));
        }
    }
    return true;
}

bool AudioLibrary::readInfo(const std::string& path, AudioClip& clip, std::string* error) {
    clip.name = path;
    std::unique_ptr<AudioDecoder> d = AudioDecoder::open(path, error);
    if (!d) return false;
    if (d->frames() <= 0) {
        if (error) *error = "audio file " + path + " holds no samples";
        return false;
    }
    clip.sampleRate = d->sampleRate();
    clip.channels = d->channels();
    // A non-empty path is what makes streamed() true, after which frames() answers from
    // streamFrames.
    clip.streamPath = path;
    clip.streamFrames = d->frames();
    return true;
}

const AudioClip* AudioLibrary::load(const std::string& path, std::string* error, int edgeFrames) {
    AudioClip clip;
    if (!read(path, clip, error, edgeFrames)) return nullptr;
    return add(std::move(clip));
}

const AudioClip* AudioLibrary::stream(const std::string& path, std::string* error) {
    AudioClip clip;
    if (!readInfo(path, clip, error)) return nullptr;
    return add(std::move(clip));
}

}  // namespace eng
