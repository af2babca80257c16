// The default keyboard and gamepad bindings of the desktop build.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Controls.h"

namespace content {

// Binds keys and pad buttons to the game's named controls. A key bound to several
// controls presses the first one that is available at that moment, so one Escape key
// serves as pause, resume, closing the advertisement and cancelling a dialogue.
void bindDefaultControls(eng::Controls& controls);

// What the player can remap: one action per row of the controls page. An action's keys
// serve every control it names (Escape pauses, resumes, closes the advertisement and
// cancels a dialogue alike). The settings store keeps remapped keys under the action's id.
struct KeyAction {
    const char* id;
    const char* label;
    std::vector<const char*> controls;
};
const std::vector<KeyAction>& remappableActions();
const KeyAction* findAction(std::string_view id);

// The defaults with the player's remapped keys (from the settings store) in place of the
// defaults of those actions. Call again after a remap.
void bindControls(eng::Controls& controls);

// The keys and pad buttons of an action as bound now, and as shipped.
std::vector<int> keysOf(const KeyAction& action);
std::vector<int> defaultKeysOf(const KeyAction& action);
std::vector<int> padButtonsOf(const KeyAction& action);
// "Space, Up, W"; "none" for no key.
std::string keyNames(const std::vector<int>& keys);
std::string padButtonNames(const std::vector<int>& buttons);

// Gives `keycode` to `action` as its one key, saved in the settings. A key another action
// had leaves that action; a key kept for the system (fullscreen, quit, developer keys) is
// refused. `message` says what happened, for the player.
bool remapKey(const KeyAction& action, int keycode, std::string& message);
// Every action back to its default keys.
void resetKeys();

}  // namespace content
