// Default bindings: SDL keycodes and game-controller buttons to named controls.
#include "content/Bindings.h"

#include <SDL.h>

#include <algorithm>

#include "game/extras/SettingsStore.h"

namespace content {

namespace {
// Turns two fixed tables of keys and pad buttons into bindings on the engine's controls, with the
// player's own keys from the settings store put in place of the defaults. Remapping works on
// actions, groups of control names that share their keys, and actionOf() leads from a table row
// back to its action. remapKey() and resetKeys() change only the store; the live bindings follow
// when bindControls() runs again. Pad buttons cannot be remapped.
struct KeyRow {
    int key;
    const char* control;
};
struct PadRow {
    int button;
    const char* control;
};

// Binding order matters: the first available control of a key wins.
constexpr KeyRow kKeys[] = {
    {SDLK_SPACE, "jump"},
    {SDLK_UP, "jump"},
    {SDLK_w, "jump"},
    {SDLK_LSHIFT, "dash"},
    {SDLK_x, "dash"},
    {SDLK_1, "circle"},
    {SDLK_1, "stage1"},
    {SDLK_2, "triangle"},
    {SDLK_2, "stage2"},
    {SDLK_3, "square"},
    {SDLK_3, "stage3"},
    {SDLK_4, "stage4"},
    {SDLK_5, "stage5"},
    {SDLK_6, "stage6"},
    {SDLK_7, "stage7"},
    {SDLK_ESCAPE, "back"},  // where "back" has nothing to do, Escape goes on down this list
    {SDLK_AC_BACK, "back"},
    {SDLK_ESCAPE, "pause"},
    {SDLK_ESCAPE, "resume"},
    {SDLK_ESCAPE, "ad-close"},
    {SDLK_ESCAPE, "cancel"},
    {SDLK_p, "pause"},
    {SDLK_p, "resume"},
    {SDLK_p, "ad-close"},
    {SDLK_p, "cancel"},
    {SDLK_RETURN, "continue"},
    {SDLK_RETURN, "confirm"},
    {SDLK_KP_ENTER, "continue"},
    {SDLK_KP_ENTER, "confirm"},
    {SDLK_c, "continue-ad"},
    {SDLK_r, "retry"},
    {SDLK_m, "menu"},
    {SDLK_n, "music"},
    {SDLK_b, "effects"},
    {SDLK_q, "quit"},
    {SDLK_F8, "unlock-all"},      // developer
    {SDLK_F9, "set-resolution"},  // developer
};

// Row order decides here too: A tries jump before continue, and Start tries pause before resume.
constexpr PadRow kPad[] = {
    {SDL_CONTROLLER_BUTTON_A, "jump"},
    {SDL_CONTROLLER_BUTTON_A, "continue"},
    {SDL_CONTROLLER_BUTTON_X, "dash"},
    {SDL_CONTROLLER_BUTTON_B, "dash"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "shape-prev"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "shape-next"},
    {SDL_CONTROLLER_BUTTON_START, "pause"},
    {SDL_CONTROLLER_BUTTON_START, "resume"},
    {SDL_CONTROLLER_BUTTON_BACK, "menu"},
};
}  // namespace

// Adds the plain tables to whatever is already bound; unlike bindControls() it neither clears
// first nor looks at the player's keys.
void bindDefaultControls(eng::Controls& controls) {
    for (const KeyRow& k : kKeys) controls.bindKey(k.key, k.control);
    for (const PadRow& p : kPad) controls.bindPadButton(p.button, p.control);
}

namespace {

bool names(const KeyAction& a, std::string_view control) {
    return std::any_of(a.controls.begin(), a.controls.end(), [&](const char* c) { return control == c; });
}

// Null means that no action covers the control, as for quit or stage4.
const KeyAction* actionOf(std::string_view control) {
    for (const KeyAction& a : remappableActions())
        if (names(a, control)) return &a;
    return nullptr;
}

// Keys that stay where they are: the window's fullscreen keys, quitting and the developer keys.
bool reservedKey(int keycode) {
    // F11 has no row in the table, so the loop below would let it through.
    if (keycode == SDLK_F11) return true;
    // One row without an action reserves the key, unless it is a stage row. Q is reserved through
    // quit; 4 stays free because stage4 is excused, and 1 because circle has an action and stage1
    // is excused.
    for (const KeyRow& k : kKeys)
        if (k.key == keycode && !actionOf(k.control) && !std::string_view(k.control).starts_with("stage")) return true;
    return false;
}

void addUnique(std::vector<int>& v, int x) {
    if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}

}  // namespace

// The ids are the keys of the settings store, and the control names must be spelled as in the
// tables. remapKey() compares entries by address, which works because this list is built once.
const std::vector<KeyAction>& remappableActions() {
    static const std::vector<KeyAction> actions = {
        {"jump", "Jump", {"jump"}},
        {"dash", "Dash", {"dash"}},
        {"circle", "Circle", {"circle"}},
        {"triangle", "Triangle", {"triangle"}},
        {"square", "Square", {"square"}},
        {"pause", "Pause / back", {"back", "pause", "resume", "ad-close", "cancel"}},
        {"continue", "Continue / confirm", {"continue", "confirm"}},
        {"continue-ad", "Continue with ad", {"continue-ad"}},
        {"retry", "Retry", {"retry"}},
        {"menu", "Main menu", {"menu"}},
        {"music", "Music on/off", {"music"}},
        {"effects", "Effects on/off", {"effects"}},
    };
    return actions;
}

const KeyAction* findAction(std::string_view id) {
    for (const KeyAction& a : remappableActions())
        if (id == a.id) return &a;
    return nullptr;
}

void bindControls(eng::Controls& controls) {
    const game::SettingsStore::KeyMap& chosen = game::SettingsStore::current().keyBindings();
    // Without this, bindings from an earlier call would stay and a replaced key would go on
    // working.
    controls.clearBindings();
    for (const KeyRow& k : kKeys) {
        const KeyAction* a = actionOf(k.control);
        // An entry in the store replaces all default keys of its action, even when its list is
        // empty.
        if (a && chosen.count(a->id)) continue;  // the player's keys replace these
        controls.bindKey(k.key, k.control);
    }
    // After the defaults: where a chosen key is also a stage key of the menu, the menu's
    // stage button keeps it there and the chosen action has it everywhere else.
    for (const KeyAction& a : remappableActions()) {
        auto it = chosen.find(a.id);
        if (it == chosen.end()) continue;
        // A chosen key gets every control of its action in list order. P chosen for pause
        // therefore tries back first, which its default rows do not include.
        for (int key : it->second)
            for (const char* c : a.controls) controls.bindKey(key, c);
    }
    for (const PadRow& p : kPad) controls.bindPadButton(p.button, p.control);
}

// Keys come in table order, each once: the pause action gives Escape, the AC Back key and P,
// although Escape has several rows.
std::vector<int> defaultKeysOf(const KeyAction& action) {
    std::vector<int> out;
    for (const KeyRow& k : kKeys)
        if (names(action, k.control)) addUnique(out, k.key);
    return out;
}

std::vector<int> keysOf(const KeyAction& action) {
    const game::SettingsStore::KeyMap& chosen = game::SettingsStore::current().keyBindings();
    auto it = chosen.find(action.id);
    return it != chosen.end() ? it->second : defaultKeysOf(action);
}

std::vector<int> padButtonsOf(const KeyAction& action) {
    std::vector<int> out;
    for (const PadRow& p : kPad)
        if (names(action, p.control)) addUnique(out, p.button);
    return out;
}

std::string keyNames(const std::vector<int>& keys) {
    std::string out;
    for (int k : keys) {
        if (!out.empty()) out += ", ";
        out += SDL_GetKeyName(static_cast<SDL_Keycode>(k));
    }
    return out.empty() ? "none" : out;
}

std::string padButtonNames(const std::vector<int>& buttons) {
    // Indexed by SDL's button numbers, from A at 0 to Right at 14, so the order must stay; other
    // numbers give a question mark.
    static const char* const kNames[] = {"A", "B", "X", "Y", "Back", "Guide", "Start", "Left stick", "Right stick",
                                         "Left shoulder", "Right shoulder", "Up", "Down", "Left", "Right"};
    std::string out;
    for (int b : buttons) {
        if (!out.empty()) out += ", ";
        out += (b >= 0 && b < static_cast<int>(std::size(kNames))) ? kNames[b] : "?";
    }
    return out.empty() ? "none" : out;
}

bool remapKey(const KeyAction& action, int keycode, std::string& message) {
    // Copied at once, because SDL may reuse the buffer at its next call and keyNames() makes one
    // below.
    const std::string name = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    if (keycode == SDLK_UNKNOWN || name.empty()) {
        message = "That key cannot be used.";
        return false;
    }
    if (reservedKey(keycode)) {
        message = name + " is kept for the game itself; choose another key.";
        return false;
    }
    game::SettingsStore& store = game::SettingsStore::current();
    message = std::string(action.label) + ": " + name;
    for (const KeyAction& other : remappableActions()) {
        // Compared by address, so the action has to come from remappableActions() or findAction();
        // a copy would be taken for another action.
        if (&other == &action) continue;
        std::vector<int> keys = keysOf(other);
        auto it = std::find(keys.begin(), keys.end(), keycode);
        if (it == keys.end()) continue;
        keys.erase(it);
        // The shortened list is now a chosen one, even if it came from the defaults. Giving X to
        // jump leaves dash with Left Shift alone; losing the last key stores an empty list, shown
        // as "none".
        store.setKeys(other.id, keys);
        message += " (taken from " + std::string(other.label) + ", which now has " + keyNames(keys) + ")";
    }
    // Replaces the whole list: jump given X gives up Space, Up and W.
    store.setKeys(action.id, {keycode});
    return true;
}

void resetKeys() { game::SettingsStore::current().resetKeys(); }

}  // namespace content
