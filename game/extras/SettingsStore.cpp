// The settings file: read member by member, written atomically, overridden per run.
#include "game/extras/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <span>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/save/DataManager.h"

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// Keeps the player's settings as two records: saved_ is what goes to the file, and effective_ is
// rebuilt from it with the command-line overrides on top; readers get effective_. File members and
// NAME=VALUE entries both end in assign, so one set of checks covers both sources. Changes run the
// other way: edit and the setters alter saved_ and drop the matching override, then recompute and,
// where a write is due, save. The override and first-start lists belong to the process, not to a
// store, so they can be filled before the first current() reads the file.
constexpr int kFormatVersion = 1;
// Holds for lists read by assign and for lists given to setKeys. The message in assign spells the
// 8 out, so the two change together.
constexpr size_t kMaxKeysPerControl = 8;
constexpr SideFile::Words kWords = {"settings.json", "Settings file", "the settings", "using the default settings",
                                     "those keep their default values."};

// One value a setting of a few values may take; the file holds its name where it has one,
// else the number.
struct Choice {
    int value;
    const char* name;
};
// A list is either named throughout or not at all: parseOverride looks only at the first entry's
// name to decide between text and a number.
constexpr Choice kHapticChoices[] = {{kHapticsOff, "off"}, {kHapticsLow, "low"}, {kHapticsHigh, "high"}};
constexpr Choice kFrameCapChoices[] = {{kFrameCaps[0], nullptr}, {kFrameCaps[1], nullptr}};
constexpr Choice kRenderScaleChoices[] = {{kRenderScales[0], nullptr}, {kRenderScales[1], nullptr}};

// Exactly one of percent, boolean and choice is set in each row. The code tests percent and choice
// and takes boolean as what is left, so a row with none of them would use a null member pointer.
struct Field {
    const char* name;
    int GameSettings::*percent;
    bool GameSettings::*boolean;
    int GameSettings::*choice = nullptr;
    std::span<const Choice> choices = {};

    // Null for a boolean. A named choice also answers here, which is why parseOverride tests for
    // names first.
    int GameSettings::*number() const { return percent ? percent : choice; }
    bool allows(int v) const {
        return std::any_of(choices.begin(), choices.end(), [v](const Choice& c) { return c.value == v; });
    }
    // These stand last so that a row may leave them out and get 0 to 100; controlSize and
    // controlOpacity give their own.
    int min = 0, max = 100;  // a percent's range
};

// The file's members, in the order it lists them.
constexpr Field kFields[] = {
    {"musicVolume", &GameSettings::musicVolume, nullptr},
    {"effectsVolume", &GameSettings::effectsVolume, nullptr},
    {"shake", &GameSettings::shake, nullptr},
    {"reducedFlashing", nullptr, &GameSettings::reducedFlashing},
    {"leftHanded", nullptr, &GameSettings::leftHanded},
    {"showGhost", nullptr, &GameSettings::showGhost},
    {"haptics", nullptr, nullptr, &GameSettings::haptics, kHapticChoices},
    {"clearShapes", nullptr, &GameSettings::clearShapes},
    {"frameCap", nullptr, nullptr, &GameSettings::frameCap, kFrameCapChoices},
    {"renderScale", nullptr, nullptr, &GameSettings::renderScale, kRenderScaleChoices},
    {"controlSize", &GameSettings::controlSize, nullptr, nullptr, {}, 100, 150},
    {"controlOpacity", &GameSettings::controlOpacity, nullptr, nullptr, {}, 30, 100},
};

// "off, low or high", "60 or 30": what a choice setting takes, for a warning.
std::string choiceList(const Field& f) {
    // With three choices, i = 1 puts ", " in front and i = 2, the last, puts " or ".
    std::string out;
    for (size_t i = 0; i < f.choices.size(); ++i) {
        if (i) out += i + 1 == f.choices.size() ? " or " : ", ";
        out += f.choices[i].name ? f.choices[i].name : std::to_string(f.choices[i].value);
    }
    return out;
}

// Null means the name is no plain setting; assign then goes on to the "key." and "flag." prefixes.
const Field* findField(std::string_view name) {
    for (const Field& f : kFields)
        if (name == f.name) return &f;
    return nullptr;
}

// Leaving '=' out of the permitted characters matters: an override is split at its first '=', and
// setFlag finds a flag's overrides by the text up to it.
bool validFlagKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
              c == '-'))
            return false;
    return true;
}

// Lower case only, so "jump" passes and "Jump" is refused.
bool validControlName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// Names from a hand-edited file or the command line end up in a log line.
std::string shown(std::string_view text) { return SideFile::shown(text); }

// Sets one setting of `r` from a JSON value; false with the reason in `why`.
bool assign(SettingsStore::Record& r, std::string_view name, const Json& v, std::string& why) {
    // Every branch checks the whole value before it writes to the record, so a refused value
    // leaves the earlier one standing.
    if (const Field* f = findField(name)) {
        if (f->choice) {
            const Choice* hit = nullptr;
            for (const Choice& c : f->choices)
                if (c.name ? (v.is_string() && v.get_ref<const std::string&>() == c.name)
                           : (v.is_number_integer() && v.get<long long>() == c.value))
                    hit = &c;
            if (!hit) {
                why = shown(name) + " (expected " + choiceList(*f) + ")";
                return false;
            }
            r.values.*(f->choice) = hit->value;
        } else if (f->percent) {
            // The range is checked on the wide integer, before the cast to int, so a huge number
            // cannot wrap into range. A fraction such as 50.0 is refused too, as it is not stored
            // as an integer.
            if (!v.is_number_integer() || v.get<long long>() < f->min || v.get<long long>() > f->max) {
                why = shown(name) + " (expected a whole number from " + std::to_string(f->min) + " to " +
                      std::to_string(f->max) + ")";
                return false;
            }
            r.values.*(f->percent) = static_cast<int>(v.get<long long>());
        } else {
            if (!v.is_boolean()) {
                why = shown(name) + " (expected true or false)";
                return false;
            }
            r.values.*(f->boolean) = v.get<bool>();
        }
        return true;
    }
    if (name.starts_with("key.")) {
        std::string_view control = name.substr(4);
        if (!validControlName(control)) {
            why = shown(name) + " (not a control name)";
            return false;
        }
        if (!v.is_array() || v.size() > kMaxKeysPerControl) {
            why = shown(name) + " (expected a list of at most 8 key names)";
            return false;
        }
        // Collected apart and stored only once every name is known: one bad name refuses the whole
        // list and the control keeps the keys it had. An empty list passes and unbinds the
        // control.
        std::vector<int> keys;
        for (const Json& k : v) {
            SDL_Keycode code = k.is_string() ? SDL_GetKeyFromName(k.get_ref<const std::string&>().c_str()) : SDLK_UNKNOWN;
            if (code == SDLK_UNKNOWN) {
                why = shown(name) + " (" + (k.is_string() ? shown(k.get_ref<const std::string&>()) : "a non-text entry") +
                      " is not a key name)";
                return false;
            }
            keys.push_back(static_cast<int>(code));
        }
        r.keys.insert_or_assign(std::string(control), std::move(keys));
        return true;
    }
    if (name.starts_with("flag.")) {
        std::string_view key = name.substr(5);
        if (!validFlagKey(key) || !v.is_boolean()) {
            why = shown(name) + " (expected a flag name and true or false)";
            return false;
        }
        r.flags.insert_or_assign(std::string(key), v.get<bool>());
        return true;
    }
    why = "unknown setting " + shown(name);
    return false;
}

// "NAME=VALUE" of the command line as the JSON value the file would hold.
bool parseOverride(std::string_view text, std::string& name, Json& value, std::string& why) {
    size_t eq = text.find('=');
    // The second test refuses "=5", which has no name. An empty value gets through here and is
    // judged by its setting's type.
    if (eq == std::string_view::npos || eq == 0) {
        why = "expected NAME=VALUE, got " + shown(text);
        return false;
    }
    name = std::string(text.substr(0, eq));
    std::string_view v = text.substr(eq + 1);
    const Field* f = findField(name);
    if (f && f->choice && f->choices.front().name) {
        value = std::string(v);  // a name; assign() checks it
    } else if (f && f->number()) {
        // -1 lies below every percent range and is no listed choice, so it serves as the mark for
        // a bad number. "50" gives 50; "50x" stops before the end and becomes -1, which assign
        // refuses with the expected range.
        int n = -1;
        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        if (ec != std::errc() || ptr != v.data() + v.size()) n = -1;
        value = n;  // out of range or not a number: assign() names the setting
    } else if (name.starts_with("key.")) {
        // "Left,A" becomes two names, and "key.jump=" leaves the array empty, which unbinds the
        // control. A comma always separates, so the comma key cannot be given this way.
        value = Json::array();
        while (!v.empty()) {
            size_t comma = v.find(',');
            value.push_back(std::string(v.substr(0, comma)));
            v = comma == std::string_view::npos ? std::string_view() : v.substr(comma + 1);
        }
    } else if (v == "true" || v == "on" || v == "1") {
        value = true;
    } else if (v == "false" || v == "off" || v == "0") {
        value = false;
    } else {
        value = std::string(v);  // assign() refuses it with the expected type
    }
    return true;
}

// Held in a function so that it exists whenever it is first asked for. Edits remove entries from
// it, so an override the player has replaced does not return at the next recompute or reload.
std::vector<std::string>& overrideList() {
    static std::vector<std::string> list;
    return list;
}

// Unlike overrides, these go into saved_, so the next write puts them in the file.
std::vector<std::string>& firstStartList() {
    static std::vector<std::string> list;
    return list;
}

// Applies "NAME=VALUE" entries to `r`; `what` names them in the warning for a bad one.
void applyEntries(SettingsStore::Record& r, const std::vector<std::string>& entries, const char* what) {
    // Entries apply in order, so for a repeated name the last valid one wins; a bad one is skipped
    // and the rest still count.
    for (const std::string& o : entries) {
        std::string name, why;
        Json value;
        if (!parseOverride(o, name, value, why) || !assign(r, name, value, why))
            eng::Log::warn(std::string(what) + " ignored: " + why);
    }
}

// The layout loadFrom reads back. Keys and flags go into objects of their own without the "key."
// and "flag." prefixes, which loadFrom puts on again before calling assign.
Json toJson(const SettingsStore::Record& r) {
    Json j = Json::object();
    j["version"] = kFormatVersion;
    for (const Field& f : kFields) {
        if (f.percent) {
            j[f.name] = r.values.*(f.percent);
        } else if (f.choice) {
            const int v = r.values.*(f.choice);
            auto c = std::find_if(f.choices.begin(), f.choices.end(), [v](const Choice& k) { return k.value == v; });
            // A value outside the list is written as its number instead of being dropped.
            if (c != f.choices.end() && c->name)
                j[f.name] = c->name;
            else
                j[f.name] = v;
        } else {
            j[f.name] = r.values.*(f.boolean);
        }
    }
    Json keys = Json::object();
    for (const auto& [control, codes] : r.keys) {
        Json names = Json::array();
        for (int code : codes) names.push_back(SDL_GetKeyName(static_cast<SDL_Keycode>(code)));
        keys[control] = std::move(names);
    }
    j["keys"] = std::move(keys);
    Json flags = Json::object();
    for (const auto& [key, on] : r.flags) flags[key] = on;
    j["flags"] = std::move(flags);
    return j;
}

}  // namespace

SettingsStore::SettingsStore() : file_(kWords, kMaxBytes) {}

SettingsStore& SettingsStore::instanceSlot() {
    static SettingsStore store;
    return store;
}

// Compares the folder at each call, so a changed data folder is read at the next use. The store
// object stays the same, and references from values() then show the new folder's settings.
SettingsStore& SettingsStore::current() {
    SettingsStore& store = instanceSlot();
    const std::string& dir = DataManager::dataDirectory();
    if (!store.file_.isOpenOn(dir)) store.loadFrom(dir);
    return store;
}

// Changes held only in memory, such as those made while writesSuspended is set, are lost here,
// since loadFrom starts from an empty record.
void SettingsStore::reload() {
    loadFrom(file_.dataDir().empty() ? DataManager::dataDirectory() : file_.dataDir());
}

void SettingsStore::loadFrom(const std::string& dataDir) {
    file_.open(dataDir);
    // Starting from defaults means that a member the file lacks, or one that is refused, ends up
    // at its default and not at the value of the previous read.
    saved_ = Record{};
    Json j;
    switch (file_.read(j)) {
        case SideFile::Read::Missing: applyEntries(saved_, firstStartList(), "First-start setting"); break;
        case SideFile::Read::SetAside: break;  // the defaults; the next change writes a fresh file if it may
        case SideFile::Read::Object: {
            // Reasons are gathered and reported together after the loop; one bad member does not
            // cost the others.
            std::vector<std::string> ignored;
            std::string why;
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& key = it.key();
                if (key == "version") continue;  // one format so far; newer members are ignored below
                if ((key == "keys" || key == "flags") && it.value().is_object()) {
                    std::string prefix = key == "keys" ? "key." : "flag.";
                    for (auto m = it.value().begin(); m != it.value().end(); ++m)
                        if (!assign(saved_, prefix + m.key(), m.value(), why)) ignored.push_back(why);
                } else if (!assign(saved_, key, it.value(), why)) {
                    // A "keys" or "flags" that is no object reaches assign as an unknown setting,
                    // so its reason is replaced with a clearer one.
                    ignored.push_back(key == "keys" || key == "flags" ? shown(key) + " (not an object)" : why);
                }
            }
            file_.warnIgnored(ignored);
            break;
        }
    }
    recompute();
}

// Must follow every change to saved_ or to the override list. It starts from a full copy of
// saved_, so a removed override leaves nothing behind.
void SettingsStore::recompute() {
    effective_ = saved_;
    applyEntries(effective_, overrideList(), "Setting override");
}

// Runs the same two steps as applyEntries on a throwaway record, so it accepts exactly what would
// later be applied. `error` may be null and is written only on failure.
bool SettingsStore::checkOverride(std::string_view text, std::string* error) {
    std::string name, why;
    Json value;
    Record scratch;
    if (parseOverride(text, name, value, why) && assign(scratch, name, value, why)) return true;
    if (error) *error = why;
    return false;
}

void SettingsStore::setOverrides(std::vector<std::string> overrides) {
    overrideList() = std::move(overrides);
    // A store already read follows at once; one not yet read picks them up when it is.
    SettingsStore& store = instanceSlot();
    if (!store.file_.path().empty()) store.recompute();
}

// Needs a full reload where setOverrides only recomputes: these values enter saved_ while the file
// is being read, and only if it is missing.
void SettingsStore::setFirstStartValues(std::vector<std::string> values) {
    firstStartList() = std::move(values);
    SettingsStore& store = instanceSlot();
    if (!store.file_.path().empty()) store.reload();
}

// The callback sees the effective values, overrides included. If it sets a value to what is
// already in effect, nothing happens and an override on it stays.
void SettingsStore::edit(const std::function<void(GameSettings&)>& change) {
    GameSettings before = effective_.values;
    GameSettings after = before;
    change(after);
    if (after == before) return;
    // Only what changed is taken from `after`: an overridden value the player did not
    // touch stays as the file has it.
    for (const Field& f : kFields) {
        // With musicVolume 80 in the file and overridden to 20, a change of shake alone finds 20
        // on both sides here, so the file keeps 80.
        if (f.percent && after.*(f.percent) != before.*(f.percent)) {
            // A value past the range is pulled to its edge: a controlSize of 170 is kept as 150.
            saved_.values.*(f.percent) = std::clamp(after.*(f.percent), f.min, f.max);
            std::erase_if(overrideList(), [&](const std::string& o) { return o.starts_with(std::string(f.name) + "="); });
        }
        // A value the setting does not take is no change at all.
        if (f.choice && after.*(f.choice) != before.*(f.choice) && f.allows(after.*(f.choice))) {
            saved_.values.*(f.choice) = after.*(f.choice);
            std::erase_if(overrideList(), [&](const std::string& o) { return o.starts_with(std::string(f.name) + "="); });
        }
        if (f.boolean && after.*(f.boolean) != before.*(f.boolean)) {
            saved_.values.*(f.boolean) = after.*(f.boolean);
            std::erase_if(overrideList(), [&](const std::string& o) { return o.starts_with(std::string(f.name) + "="); });
        }
    }
    recompute();
    save();
}

bool SettingsStore::flag(std::string_view key) const {
    auto it = effective_.flags.find(key);
    return it != effective_.flags.end() && it->second;
}

void SettingsStore::setFlag(std::string_view key, bool value) {
    if (!validFlagKey(key)) {
        eng::Log::warn("Settings: flag name " + shown(key) + " is not valid; nothing kept.");
        return;
    }
    auto it = saved_.flags.find(key);
    // Taken before the map is changed. A missing flag already reads false, so clearing one that
    // was never set causes no write.
    bool same = value ? (it != saved_.flags.end() && it->second) : (it == saved_.flags.end() || !it->second);
    std::string prefix = "flag." + std::string(key) + "=";
    // Done even when the saved value is the same, or an override would go on hiding the value just
    // set.
    std::erase_if(overrideList(), [&](const std::string& o) { return o.starts_with(prefix); });
    if (value)
        saved_.flags.insert_or_assign(std::string(key), true);
    else if (it != saved_.flags.end())
        saved_.flags.erase(it);
    recompute();
    if (!same) save();
}

void SettingsStore::setKeys(std::string_view control, std::vector<int> keycodes) {
    if (!validControlName(control)) {
        eng::Log::warn("Settings: " + shown(control) + " is not a control name; no keys changed.");
        return;
    }
    std::string prefix = "key." + std::string(control) + "=";
    std::erase_if(overrideList(), [&](const std::string& o) { return o.starts_with(prefix); });
    // Keys past the eighth are dropped, because assign would refuse the longer list as a whole at
    // the next read.
    if (keycodes.size() > kMaxKeysPerControl) keycodes.resize(kMaxKeysPerControl);
    saved_.keys.insert_or_assign(std::string(control), std::move(keycodes));
    recompute();
    save();
}

void SettingsStore::resetKeys() {
    std::erase_if(overrideList(), [](const std::string& o) { return o.starts_with("key."); });
    // An empty map is the default state: a control without an entry uses its default keys, while
    // one with an empty list has none.
    saved_.keys.clear();
    recompute();
    save();
}

void SettingsStore::save() {
    // A failed write leaves the values in effect for this run; they go out with the next change.
    if (!writesSuspended) file_.save(serialize());
}

// Built from saved_, so an override never reaches the file.
std::string SettingsStore::serialize() const { return toJson(saved_).dump(2) + "\n"; }

std::string SettingsStore::serializeInEffect() const { return toJson(effective_).dump(); }

void SettingsStore::dumpState(nlohmann::ordered_json& root) const {
    Json j = toJson(effective_);
    // The dump describes the settings, not the file format, so the version is left out and the
    // write count added.
    j.erase("version");
    j["saveCount"] = file_.saveCount();
    root["Settings"] = std::move(j);
}

}  // namespace game
