// Spelt as the game's design spells it, letter for letter: `SoundManger`. Do not correct it (docs/conventions.md).
// The sound manager: one kept component with the music player and two effect players.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/sound/Sfx.h"

namespace game {

class SoundManger : public eng::Component {
public:
    const char* className() const override { return "SoundManger"; }
    inline static eng::Ref<SoundManger> instance;

    eng::Ref<eng::AudioSource> bgm;
    eng::Ref<eng::AudioSource> effect;
    eng::Ref<eng::AudioSource> effect2;
    std::vector<const eng::AudioClip*> bgsound;       // by scene index, 8 clips
    std::vector<const eng::AudioClip*> playereffect;  // 5 clips
    std::vector<const eng::AudioClip*> objecteffect;  // 3 clips
    bool bgmMute = false;
    bool effectMute = false;
    // Each player's gain at 100 %; the volume settings scale it.
    float bgmBaseVolume = 1.0f;
    float effectBaseVolume = 1.0f;
    float effect2BaseVolume = 1.0f;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void PlayBgm(int index, bool loop);
    void PlayEffect(int index);
    void PlayEffect(Sfx effect) { PlayEffect(static_cast<int>(effect)); }
    void PlayObjectEffect(int index, bool loop);
    void PlayObjectEffect(ObjectSfx effect, bool loop) { PlayObjectEffect(static_cast<int>(effect), loop); }
    void StopSound();
    void StopEffect();
    void BgmPitchUp();
    void BgmPitchDown();
    void GameOverSound(bool gameover);
    void PauseSound(bool pause);
    void BgmOnOff();
    void EffectOnOff();
    // Sets the players' gain from the music and effects volume settings (at once: the
    // device follows the players' volume every frame).
    void ApplyVolumeSettings();
    void dumpState(nlohmann::ordered_json& root) const override;

private:
    void OnSceneLoaded(int sceneIndex, const std::string& sceneName);
    int musicIndex_ = -1;
};

}  // namespace game
