// Reading WAV and OGG files into clips with libsndfile; where libsndfile was built
// without the Xiph codecs (the web build), OGG Vorbis goes through vorbisfile.
#include <sndfile.h>

#include "engine/audio/Audio.h"

#if POLYRUN_VORBISFILE
#include <vorbis/vorbisfile.h>
#endif

namespace eng {

#if POLYRUN_VORBISFILE
namespace {

bool endsWith(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// Decodes a whole OGG Vorbis file to 16-bit samples, interleaved as libsndfile gives them.
bool readVorbis(const std::string& path, AudioClip& clip, std::string* error) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        if (error) *error = "cannot read audio file " + path + ": not an OGG Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    clip.sampleRate = static_cast<int>(info->rate);
    clip.channels = info->channels;
    const ogg_int64_t frames = ov_pcm_total(&vf, -1);
    if (frames > 0) clip.samples.reserve(static_cast<size_t>(frames) * static_cast<size_t>(clip.channels));
    char buf[16384];
    int section = 0;
    for (;;) {
        long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
        if (got == OV_HOLE) continue;  // a gap in the stream: the decoder picks up after it
        if (got < 0) {
            ov_clear(&vf);
            if (error) *error = "cannot decode audio file " + path;
            return false;
        }
        if (got == 0) break;
        const auto* samples = reinterpret_cast<const int16_t*>(buf);
        clip.samples.insert(clip.samples.end(), samples, samples + got / 2);
    }
    ov_clear(&vf);
    return true;
}

}  // namespace
#endif

bool AudioLibrary::read(const std::string& path, AudioClip& clip, std::string* error) {
    clip.name = path;
#if POLYRUN_VORBISFILE
    if (endsWith(path, ".ogg")) {
        if (!readVorbis(path, clip, error)) return false;
        if (clip.samples.empty()) {
            if (error) *error = "audio file " + path + " holds no samples";
            return false;
        }
        return true;
    }
#endif
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        if (error) *error = std::string("cannot read audio file ") + path + ": " + sf_strerror(nullptr);
        return false;
    }
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    clip.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_short(f, clip.samples.data(), info.frames);
    sf_close(f);
    clip.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    if (clip.samples.empty()) {
        if (error) *error = "audio file " + path + " holds no samples";
        return false;
    }
    return true;
}

const AudioClip* AudioLibrary::load(const std::string& path, std::string* error) {
    AudioClip clip;
    if (!read(path, clip, error)) return nullptr;
    return add(std::move(clip));
}

}  // namespace eng
