// The settings store: the player's settings, remapped keys and small named flags, kept in
// <data dir>/SaveData/settings.json beside the save file (which never holds settings).
//
// Use from anywhere in the game:
//     const game::GameSettings& s = game::SettingsStore::current().values();
//     if (!store.flag("guide.jump")) { ...; store.setFlag("guide.jump"); }
// Every change is written at once, atomically. The command line can override any value for
// one run (`--setting NAME=VALUE`); an override is never written, and a change the player
// makes to the same setting replaces it.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/extras/GameSettings.h"
#include "game/extras/SideFile.h"

namespace game {

class SettingsStore {
public:
    // Control name -> keycodes the player chose; a control not listed keeps its default keys.
    using KeyMap = std::map<std::string, std::vector<int>, std::less<>>;

    SettingsStore();

    // The store of the current data folder (DataManager::dataDirectory()): read at first use
    // and again whenever the data folder changes.
    static SettingsStore& current();

    const GameSettings& values() const { return effective_.values; }
    // A change from the settings panel: `change` edits a copy of the current values; every
    // value it changed is saved and no longer overridden for this run.
    void edit(const std::function<void(GameSettings&)>& change);

    // Small flags for other parts of the game (which guide lines were seen). Keys are 1 to
    // 64 characters of letters, digits, '.', '_' and '-'; an unknown key reads false.
    bool flag(std::string_view key) const;
    void setFlag(std::string_view key, bool value = true);

    const KeyMap& keyBindings() const { return effective_.keys; }
    // Gives `control` exactly these keys (an empty list unbinds it); saved at once.
    void setKeys(std::string_view control, std::vector<int> keycodes);
    // Every control back to its default keys.
    void resetKeys();

    // Command-line overrides, "NAME=VALUE": musicVolume, effectsVolume, shake (0-100),
    // controlSize (100-150), controlOpacity (30-100),
    // reducedFlashing, leftHanded, showGhost, clearShapes (true/false), haptics
    // (off/low/high), frameCap (60/30), renderScale (100/75), key.CONTROL=Key[,Key...] and
    // flag.KEY=true/false. `checkOverride` says what is wrong with one; `setOverrides`
    // takes effect for every store from now on (and at once for the current one).
    static bool checkOverride(std::string_view text, std::string* error);
    static void setOverrides(std::vector<std::string> overrides);
    // Values in the same "NAME=VALUE" form that a first start takes in place of the
    // defaults, while no settings file exists yet (the web page passes the browser's wish
    // for reduced motion). The first change the player makes saves them with it.
    static void setFirstStartValues(std::vector<std::string> values);

    // The file is a few hundred bytes in practice; anything far larger is not read.
    static constexpr size_t kMaxBytes = 64 * 1024;

    // While set (the attract mode plays), changes stay in memory and reach no file.
    inline static bool writesSuspended = false;

    // Reads the file again, as a relaunch would.
    void reload();
    // <data dir>/SaveData/settings.json
    const std::string& path() const { return file_.path(); }
    // Successful writes since the last read.
    int saveCount() const { return file_.saveCount(); }
    // The settings as the file would hold them (the state dump shows the effective ones).
    std::string serialize() const;
    // The settings in effect (overrides included), compact, in the file's format: a replay
    // carries them so that it plays under the same settings.
    std::string serializeInEffect() const;
    void dumpState(nlohmann::ordered_json& root) const;

    struct Record {
        GameSettings values;
        KeyMap keys;
        std::map<std::string, bool, std::less<>> flags;
    };

private:
    static SettingsStore& instanceSlot();
    void loadFrom(const std::string& dataDir);
    void recompute();
    void save();

    SideFile file_;
    Record saved_;      // what the file holds
    Record effective_;  // saved_ with the command-line overrides on top
};

}  // namespace game
