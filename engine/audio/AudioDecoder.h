// Reading a WAV or OGG file piece by piece: the whole-file reader and the music's stream
// both go through it, so a tune streamed to the device gives the samples a whole read gives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    // libsndfile, or vorbisfile for OGG where libsndfile was built without the Xiph codecs
    // (the web build). nullptr, with `error`, when the file cannot be read.
    static std::unique_ptr<AudioDecoder> open(const std::string& path, std::string* error);

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    // Frames in the file (one sample per channel each).
    int64_t frames() const { return frames_; }

    // Up to `frames` interleaved 16-bit frames into `out`; fewer only at the end of the file.
    // -1 when the file cannot be decoded further.
    virtual long read(int16_t* out, long frames) = 0;
    // Puts the next read at `frame` from the start.
    virtual bool seek(int64_t frame) = 0;

protected:
    int rate_ = 0;
    int channels_ = 0;
    int64_t frames_ = 0;
};

}  // namespace eng
