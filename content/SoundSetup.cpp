// Building the kept save store and sound manager objects, and the main camera.
#include "content/SoundSetup.h"

#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/DevOptions.h"
#include "content/WorldLayout.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/extras/AttractMode.h"
#include "game/save/DataManager.h"
#include "game/extras/ReplayRecorder.h"
#include "game/sound/SoundManger.h"

namespace content {

namespace {

const eng::AudioClip* silentClip() {
    eng::AudioClip c;
    c.name = "silence";
    c.sampleRate = 22050;
    c.channels = 1;
    c.samples.assign(2205, 0);  // 0.1 s
    return eng::AudioLibrary::add(std::move(c));
}

// A clip that cannot be found or read is replaced by silence, with one warning, so the
// manager's lists always hold every index the game asks for. The effects are decoded once
// (short, and started often), a one-shot's ends ramped to exact zero; the tunes are
// streamed from their files as they play.
enum class Clip { OneShot, Loop, Tune };

// In a browser the page fetches the sounds after the first menu frame, so a sound not among
// the assets yet is on its way. An installed game has every sound it will ever have: one
// missing there is a broken install, worth a line in the log though the game plays on.
void noteSoundNotYetThere(const char* relative) {
#if defined(__EMSCRIPTEN__)
    (void)relative;
#else
    eng::Log::warn(std::string("Sound: ") + relative + " not found among the assets; it stays silent.");
#endif
}

const eng::AudioClip* loadClip(const char* relative, const eng::AudioClip*& silence, Clip kind) {
    std::string path = findAsset(relative);
    // An effect not among the assets may still come (the browser fetches the sounds after
    // the first menu frame): it is silent until soundArrived() brings it.
    if (path.empty() && kind != Clip::Tune) {
        noteSoundNotYetThere(relative);
        return eng::AudioLibrary::waitToLoad(relative, kind == Clip::OneShot ? eng::kOneShotEdgeFrames : 0);
    }
    std::string error;
    const eng::AudioClip* clip = nullptr;
    if (path.empty())
        error = std::string(relative) + " not found among the assets";
    else
        clip = kind == Clip::Tune ? eng::AudioLibrary::stream(path, &error)
               : eng::AudioLibrary::load(path, &error, kind == Clip::OneShot ? eng::kOneShotEdgeFrames : 0);
    if (clip) return clip;
    eng::Log::warn("Sound: " + error + "; a silent clip stands in.");
    if (!silence) silence = silentClip();
    return silence;
}

// The clips a window reads once its first picture is shown, in the sound manager's order
// (the menu's tune first).
std::vector<const char*>& waitingSounds() {
    static std::vector<const char*> w;
    return w;
}

// A clip read now, or (soundsAfterFirstPicture) one that waits under its name, silent, until
// readWaitingSounds() brings it as a browser's download does.
const eng::AudioClip* sound(const char* relative, const eng::AudioClip*& silence, Clip kind) {
    if (!devOptions().soundsAfterFirstPicture || findAsset(relative).empty()) return loadClip(relative, silence, kind);
    waitingSounds().push_back(relative);
    return kind == Clip::Tune ? eng::AudioLibrary::waitFor(relative)
                              : eng::AudioLibrary::waitToLoad(relative, kind == Clip::OneShot ? eng::kOneShotEdgeFrames : 0);
}

// A tune not among the assets may still come (the browser fetches the music after the
// first menu frame): its scene plays in silence until soundArrived() brings it.
const eng::AudioClip* loadMusic(const char* relative, const eng::AudioClip*& silence) {
    if (findAsset(relative).empty()) {
        noteSoundNotYetThere(relative);
        return eng::AudioLibrary::waitFor(relative);
    }
    return sound(relative, silence, Clip::Tune);
}

}  // namespace

void readWaitingSounds() {
    for (const char* relative : waitingSounds()) soundArrived(relative);
    waitingSounds().clear();
}

bool soundArrived(const std::string& relative) {
    std::string path = findAsset(relative);
    std::string error;
    if (path.empty()) {
        error = relative + " is not among the assets";
    } else if (eng::AudioLibrary::arrive(relative, path, &error)) {
        return true;
    }
    eng::Log::warn("Sound: " + error + "; it stays silent.");
    return false;
}

eng::GameObject& createSaveStore(eng::Engine& engine) {
    eng::GameObject& obj = engine.createObject("DataManager");
    obj.addComponent<game::DataManager>();
    return obj;
}

eng::GameObject& createSoundManager(eng::Engine& engine) {
    eng::GameObject& obj = engine.createObject("SoundManger");
    auto& music = obj.addComponent<eng::AudioSource>();
    auto& fx = obj.addComponent<eng::AudioSource>();
    auto& fx2 = obj.addComponent<eng::AudioSource>();
    music.loop = true;
    auto& sm = obj.addComponent<game::SoundManger>();
    sm.bgmBaseVolume = kMusicVolume;
    sm.effectBaseVolume = kPlayerEffectVolume;
    sm.effect2BaseVolume = kObjectEffectVolume;
    sm.bgm = &music;
    sm.effect = &fx;
    sm.effect2 = &fx2;
    // A copy made while the live manager exists destroys itself at creation; it needs
    // no clips (and loading them again would only grow the clip library).
    if (game::SoundManger::instance) return obj;
    const eng::AudioClip* silence = nullptr;
    for (const char* c : kMusicClips) sm.bgsound.push_back(loadMusic(c, silence));
    for (const char* c : kPlayerEffectClips) sm.playereffect.push_back(sound(c, silence, Clip::OneShot));
    // The earthquake's rumble loops while the quake lasts.
    for (int i = 0; i < game::kObjectSfxCount; ++i)
        sm.objecteffect.push_back(sound(kObjectEffectClips[i], silence,
                                        i == static_cast<int>(game::ObjectSfx::Quake) ? Clip::Loop : Clip::OneShot));
    return obj;
}

void createKeptServices(eng::Engine& engine) {
    createSaveStore(engine);
    createSoundManager(engine);
    engine.createObject("ReplayRecorder").addComponent<game::ReplayRecorder>();
    engine.createObject("AttractMode").addComponent<game::AttractMode>();
}

eng::GameObject& createMainCamera(eng::Engine& engine, eng::Color clearColor) {
    eng::GameObject& cam = engine.createObject("Main Camera");
    cam.setPosition(layout::kCameraPosition);
    auto& camera = cam.addComponent<eng::Camera>();
    camera.halfHeight = layout::kCameraHalfHeight;
    camera.clearColor = clearColor;
    return cam;
}

}  // namespace content
