// The main menu's controller.
#include "game/run/_SceneManage.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/save/DataManager.h"
#include "game/sound/SoundIcons.h"
#include "game/sound/SoundManger.h"
#include "game/run/Stages.h"

namespace game {

void _SceneManage::onStart() { _SoundCheck(); }

void _SceneManage::LoadStage1() { LoadStage(1); }
void _SceneManage::LoadStage2() { LoadStage(2); }
void _SceneManage::LoadStage3() { LoadStage(3); }
void _SceneManage::LoadStage4() { LoadStage(4); }

void _SceneManage::LoadStage(int index) {
    // The menu's index 0, negative indices and anything above 7 stop here, so loadScene receives
    // only 1 to 7 from this class.
    if (!isStage(index)) {
        eng::Log::warn("_SceneManage: " + std::to_string(index) + " is not a stage; nothing loaded.");
        return;
    }
    engine().loadScene(index);
}

void _SceneManage::QuitGame() {
    // The save is asked for before the quit, while the store is still there to take the record. A
    // missing store costs only the save: the quit request below is made either way.
    if (DataManager* data = DataManager::instance.get())
        data->DataSave();
    else
        eng::Log::warn("_SceneManage: no save store; quitting without a save.");
    // A false answer means the game keeps running, so nothing is torn down here.
    if (!eng::Application::requestQuit()) eng::Log::info("The platform refused to quit; the menu stays open.");
}

void _SceneManage::_SoundCheck() { ShowSoundIcons(SoundButtons); }

void _SceneManage::_MBgmOnOff() {
    // With no sound manager alive the press does nothing.
    if (SoundManger* sound = SoundManger::instance.get()) sound->BgmOnOff();
}

void _SceneManage::_MEffectOnOff() {
    if (SoundManger* sound = SoundManger::instance.get()) sound->EffectOnOff();
}

}  // namespace game
