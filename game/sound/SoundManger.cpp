// The sound manager: music by scene, effects on two players, pitch steps, mute switches.
#include "game/sound/SoundManger.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/extras/SettingsStore.h"

namespace game {

namespace {
// Clip lists are filled at build time with a silent stand-in for anything missing, so an
// index outside a list means a caller's mistake: refuse it instead of reading past the end.
const eng::AudioClip* clipAt(const std::vector<const eng::AudioClip*>& list, int index, const char* what) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        eng::Log::warn(std::string("SoundManger: no ") + what + " clip " + std::to_string(index) + "; request ignored.");
        return nullptr;
    }
    return list[static_cast<size_t>(index)];
}
}  // namespace

void SoundManger::onCreate() {
    // The live manager keeps playing; a later copy goes.
    if (!keepAsSingleInstance(instance && instance.get() != this)) return;
    instance = this;
    ApplyVolumeSettings();
}

void SoundManger::ApplyVolumeSettings() {
    const GameSettings& s = SettingsStore::current().values();
    float music = static_cast<float>(s.musicVolume) / 100.0f;
    float effects = static_cast<float>(s.effectsVolume) / 100.0f;
    if (eng::AudioSource* a = bgm.get()) a->volume = bgmBaseVolume * music;
    if (eng::AudioSource* a = effect.get()) a->volume = effectBaseVolume * effects;
    if (eng::AudioSource* a = effect2.get()) a->volume = effect2BaseVolume * effects;
}

void SoundManger::onEnable() {
    // Only the live manager follows scene loads; a duplicate is gone at the end of this frame.
    if (instance.get() != this) return;
    eng::Ref<SoundManger> self = this;
    engine().addSceneLoadedListener(this, [self](int index, const std::string& name) {
        if (self) self->OnSceneLoaded(index, name);
    });
}

void SoundManger::onDisable() { engine().removeSceneLoadedListeners(this); }

void SoundManger::OnSceneLoaded(int sceneIndex, const std::string& /*sceneName*/) { PlayBgm(sceneIndex, true); }

void SoundManger::PlayBgm(int index, bool loop) {
    eng::AudioSource* src = bgm.get();
    if (!src) return;
    const eng::AudioClip* clip = clipAt(bgsound, index, "music");
    if (!clip) return;
    src->loop = loop;
    if (src->isPlaying()) src->stop();
    src->unpause();
    BgmPitchDown();
    src->clip = clip;
    musicIndex_ = index;
    src->play();
}

void SoundManger::PlayEffect(int index) {
    eng::AudioSource* src = effect.get();
    if (!src) return;
    const eng::AudioClip* clip = clipAt(playereffect, index, "player effect");
    if (!clip) return;
    src->stop();
    src->clip = clip;
    src->play();
}

void SoundManger::PlayObjectEffect(int index, bool loop) {
    eng::AudioSource* src = effect2.get();
    if (!src) return;
    const eng::AudioClip* clip = clipAt(objecteffect, index, "object effect");
    if (!clip) return;
    src->loop = loop;
    src->stop();
    src->clip = clip;
    src->play();
}

void SoundManger::StopSound() {
    if (effect) effect->stop();
    if (effect2) effect2->stop();
}

void SoundManger::StopEffect() {
    if (effect2) effect2->stop();
}

void SoundManger::BgmPitchUp() {
    if (bgm) bgm->setPitch(bgm->pitch() + 0.05f);
}

void SoundManger::BgmPitchDown() {
    if (bgm) bgm->setPitch(1.0f);
}

// The end of a run silences its music and the object player, whose earthquake rumble
// loops until the quake ends and would otherwise go on over the game-over panel (the quake
// itself is frozen with the time). The player's own death sound plays out. The continue
// brings back what was playing.
void SoundManger::GameOverSound(bool gameover) {
    for (eng::AudioSource* src : {bgm.get(), effect2.get()}) {
        if (!src) continue;
        if (gameover)
            src->pause();
        else
            src->unpause();
    }
}

// The pause panel's silence: the music and both effect players (an earthquake's rumble
// loops on the object player until the quake ends, so pausing the music alone would
// leave it playing over the panel). Only a playing clip is paused, so the resume brings
// back exactly what was playing.
void SoundManger::PauseSound(bool pause) {
    for (eng::AudioSource* src : {bgm.get(), effect.get(), effect2.get()}) {
        if (!src) continue;
        if (pause)
            src->pause();
        else
            src->unpause();
    }
}

void SoundManger::BgmOnOff() {
    if (!bgm) return;
    bool m = bgm->mute();
    bgm->setMute(!m);
    bgmMute = !m;
}

void SoundManger::EffectOnOff() {
    // Each player flips from its own state; the flag ends as the object player's.
    if (effect) {
        bool a = effect->mute();
        effect->setMute(!a);
        effectMute = !a;
    }
    if (effect2) {
        bool b = effect2->mute();
        effect2->setMute(!b);
        effectMute = !b;
    }
}

void SoundManger::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["SoundManger"];
    o["musicIndex"] = musicIndex_;
    o["pitch"] = bgm ? bgm->pitch() : 1.0f;
    o["playing"] = bgm ? bgm->isPlaying() : false;
    o["paused"] = bgm ? bgm->isPaused() : false;
    o["loop"] = bgm ? bgm->loop : false;
    o["bgmMute"] = bgmMute;
    o["effectMute"] = effectMute;
    // The two effect players: the player's sounds and the objects' (the earthquake loop).
    auto player = [](const eng::AudioSource* src) {
        nlohmann::ordered_json p = nlohmann::ordered_json::object();
        // The clip's file name: the folder it was loaded from varies between builds.
        std::string clip = src && src->clip ? src->clip->name : std::string();
        if (size_t slash = clip.find_last_of("/\\"); slash != std::string::npos) clip.erase(0, slash + 1);
        p["clip"] = clip;
        p["playing"] = src ? src->isPlaying() : false;
        p["paused"] = src ? src->isPaused() : false;
        p["loop"] = src ? src->loop : false;
        return p;
    };
    o["effect"] = player(effect.get());
    o["effect2"] = player(effect2.get());
}

}  // namespace game
