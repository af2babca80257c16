// Named control registry and key/pad binding table.
#include "engine/core/Controls.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

// Keeps named actions in one list and maps key codes and pad buttons to those names in two others.
// Bindings hold only names, looked up at the moment of a press, so they can be made before a
// control is registered and outlast its owner. Presses by name, key or button all go through
// findAvailable before a handler runs.
void Controls::add(std::string name, Ref<GameObject> owner, Handler fn, Gate gate) {
    // Forget entries whose owners are gone, so the list stays as long as one scene's.
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.owner; }),
                   entries_.end());
    // An entry with the same name is added beside the old one, not in place of it.
    entries_.push_back({std::move(name), owner, std::make_shared<const Handler>(std::move(fn)), std::move(gate)});
}

// Registration order decides between entries sharing a name: if the first has an inactive owner
// and the second passes, the second is returned. The pointer holds only until entries_ changes.
const Controls::Entry* Controls::findAvailable(std::string_view name) const {
    for (const Entry& e : entries_) {
        if (e.name != name) continue;
        GameObject* o = e.owner.get();
        if (!o || !o->activeInHierarchy()) continue;
        if (e.gate && !e.gate()) continue;
        return &e;
    }
    return nullptr;
}

bool Controls::press(std::string_view name) {
    notePressed(name);  // even a refused press: played again, it logs the same warning
    const Entry* e = findAvailable(name);
    if (!e) {
        Log::warn("Control \"" + std::string(name) + "\" is absent or inactive; the press does nothing.");
        return false;
    }
    std::shared_ptr<const Handler> fn = e->fn;  // the handler may register or prune entries
    (*fn)();
    return true;
}

bool Controls::available(std::string_view name) const { return findAvailable(name) != nullptr; }

bool Controls::anyAvailable(const std::vector<std::string>& names) const {
    return std::any_of(names.begin(), names.end(), [this](const std::string& n) { return findAvailable(n); });
}

// Priority is the order of `names`, not of registration.
bool Controls::runFirstAvailable(const std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (const Entry* e = findAvailable(n)) {
            std::shared_ptr<const Handler> fn = e->fn;
            (*fn)();
            return true;
        }
    return false;
}

std::vector<std::string> Controls::availableNames() const {
    std::vector<std::string> out;
    // The lookup is by name, so an inactive entry still lists its name when a namesake is
    // available; the find keeps it to one mention.
    for (const Entry& e : entries_)
        if (findAvailable(e.name) && std::find(out.begin(), out.end(), e.name) == out.end()) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
}

void Controls::bindKey(int keycode, std::string control, int modifierMask) {
    keys_.push_back({keycode, modifierMask, std::move(control)});
}

void Controls::bindPadButton(int button, std::string control) { pads_.push_back({button, std::move(control)}); }

// Ignores availability, so it can name a control that pressKey would pass over.
const std::string* Controls::controlForKey(int keycode, int modifiers) const {
    const std::string* plain = nullptr;
    for (const KeyBinding& k : keys_) {
        if (k.keycode != keycode) continue;
        if (k.modifiers != 0) {
            // One shared bit is enough: a binding with mask 3 matches modifiers 1.
            if ((modifiers & k.modifiers) != 0) return &k.control;
        } else if (!plain) {
            plain = &k.control;
        }
    }
    return plain;
}

const std::string* Controls::controlForPadButton(int button) const {
    for (const PadBinding& p : pads_)
        if (p.button == button) return &p.control;
    return nullptr;
}

bool Controls::pressKey(int keycode, int modifiers) {
    if (capture_) {
        auto fn = std::move(capture_);
        // Cleared before the call, so a callback that sets a new capture does not have it wiped
        // afterwards.
        capture_ = nullptr;
        fn(keycode);
        return true;
    }
    // Modifier bindings first (Alt+Enter must not also press a plain Enter binding).
    for (int pass = 0; pass < 2; ++pass)
        for (const KeyBinding& k : keys_) {
            if (k.keycode != keycode) continue;
            bool withMods = k.modifiers != 0;
            if (pass == 0 && (!withMods || (modifiers & k.modifiers) == 0)) continue;
            if (pass == 1 && withMods) continue;
            // In the plain pass an unavailable control lets the search go on, so one key can serve
            // several controls.
            if (const Entry* e = findAvailable(k.control)) {
                std::shared_ptr<const Handler> fn = e->fn;
                // `k` lives in keys_, so it is used before the handler, which could change the
                // bindings.
                notePressed(k.control);
                (*fn)();
                return true;
            }
            if (pass == 0) return false;  // a modifier chord never falls through to plain keys
        }
    return false;
}

bool Controls::pressPadButton(int button) {
    for (const PadBinding& p : pads_) {
        if (p.button != button) continue;
        if (const Entry* e = findAvailable(p.control)) {
            std::shared_ptr<const Handler> fn = e->fn;
            notePressed(p.control);
            (*fn)();
            return true;
        }
    }
    return false;
}

// Registered controls and a pending capture stay.
void Controls::clearBindings() {
    keys_.clear();
    pads_.clear();
}

}  // namespace eng
