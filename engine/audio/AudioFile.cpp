// Reading WAV and OGG files into clips with libsndfile.
#include <sndfile.h>

#include "engine/audio/Audio.h"

namespace eng {

const AudioClip* AudioLibrary::load(const std::string& path, std::string* error) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) {
        if (error) *error = std::string("cannot read audio file ") + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    AudioClip clip;
    clip.name = path;
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    clip.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = sf_readf_short(f, clip.samples.data(), info.frames);
    sf_close(f);
    clip.samples.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
    if (clip.samples.empty()) {
        if (error) *error = "audio file " + path + " holds no samples";
        return nullptr;
    }
    return add(std::move(clip));
}

}  // namespace eng
