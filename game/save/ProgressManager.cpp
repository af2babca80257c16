// Opening the menu's locked items by the saved unlock level.
#include "game/save/ProgressManager.h"

#include <nlohmann/json.hpp>

#include "game/save/DataManager.h"

namespace game {

// Either reference may be unset, and each half is then skipped on its own. Repeating a call
// changes nothing further, which lets ProgressUnlock and AllUnLock overlap.
void ProgressManager::Open(const eng::Ref<eng::GameObject>& lock, const eng::Ref<eng::GameObject>& item) {
    if (lock) lock->setActive(false);
    if (item) item->setActive(true);
}

void ProgressManager::OpenMixColours() {
    // Locks and controls pair up by index, so both arrays must be filled in the same order.
    for (size_t i = 0; i < mixColorLock.size(); ++i) Open(mixColorLock[i], mixColor[i]);
}

void ProgressManager::onStart() {
    ProgressUnlock();
    if (unlockAllAtStart) AllUnLock();
}

void ProgressManager::ProgressUnlock() {
    // Without a store the items stay as the scene set them up.
    if (!DataManager::instance) return;
    const int p = DataManager::instance->saveData.gameProgress;
    // The tests are cumulative, not exclusive: level 3 opens custom, st2, the mix colours and st3,
    // while st4 waits for level 4.
    if (p > 0) Open(customLock, custom);
    if (p > 1) {
        Open(st2Lock, st2);
        OpenMixColours();
    }
    if (p > 2) Open(st3Lock, st3);
    if (p > 3) Open(st4Lock, st4);
    if (p > 4) Open(st5Lock, st5);
    if (p > 5) Open(st6Lock, st6);
    if (p > 6) Open(RstLock, Rst);
}

void ProgressManager::AllUnLock() {
    Open(customLock, custom);
    Open(st2Lock, st2);
    OpenMixColours();
    Open(st3Lock, st3);
    Open(RstLock, Rst);
}

void ProgressManager::dumpState(nlohmann::ordered_json& root) const {
    // An unset reference is dumped as false, the same as a closed item.
    auto open = [](const eng::Ref<eng::GameObject>& item) { return item && item->activeSelf(); };
    nlohmann::ordered_json j;
    j["custom"] = open(custom);
    j["mixColor"] = {open(mixColor[0]), open(mixColor[1]), open(mixColor[2])};
    j["st2"] = open(st2);
    j["st3"] = open(st3);
    j["st4"] = open(st4);
    j["st5"] = open(st5);
    j["st6"] = open(st6);
    j["Rst"] = open(Rst);
    root["ProgressManager"] = j;
}

}  // namespace game
