// The mute icon rule shared by the menu and the stages.
#include "game/sound/SoundIcons.h"

#include "engine/core/GameObject.h"
#include "game/sound/SoundManger.h"

namespace game {

namespace {
void setActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->setActive(on);
}
}  // namespace

void ShowSoundIcons(const std::array<eng::Ref<eng::GameObject>, 4>& icons) {
    SoundManger* sound = SoundManger::instance.get();
    if (!sound) return;
    setActive(icons[0], !sound->bgmMute);
    setActive(icons[1], sound->bgmMute);
    setActive(icons[2], !sound->effectMute);
    setActive(icons[3], sound->effectMute);
}

}  // namespace game
