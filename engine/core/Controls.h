// Named controls: on-screen buttons and game components register the operation they call
// under a short name ("jump", "pause", ...). Keyboard, gamepad, scripted input and the
// autopilot all press controls by name, so they pass exactly the gates a finger does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {

class Controls {
public:
    using Handler = std::function<void()>;
    using Gate = std::function<bool()>;

    // Registers `fn` under `name`. It can be pressed while `owner` is alive and active in
    // the scene and `gate` (if any) says yes. Several entries may share a name; a press
    // runs the first one that is available.
    void add(std::string name, Ref<GameObject> owner, Handler fn, Gate gate = {});
    // Presses a control. Returns false, with a warning in the log, when no entry is
    // available (absent, inactive or gated).
    bool press(std::string_view name);
    bool available(std::string_view name) const;
    // For a control that stands for others (a "back" that closes, pauses or quits, as the
    // screen asks): whether any of `names` is available, and running the first available
    // one as its press would, without telling the press observer again (the standing-in
    // control's own press was noted already, and plays it back).
    bool anyAvailable(const std::vector<std::string>& names) const;
    bool runFirstAvailable(const std::vector<std::string>& names);
    // Names of the controls that can be pressed right now, sorted (for --help and tests).
    std::vector<std::string> availableNames() const;

    // Key and gamepad bindings: SDL keycodes (with an optional modifier mask) and SDL
    // game-controller button numbers to control names.
    void bindKey(int keycode, std::string control, int modifierMask = 0);
    void bindPadButton(int button, std::string control);
    // The control bound to a key, or nullptr. Modifier bindings win over plain ones.
    const std::string* controlForKey(int keycode, int modifiers) const;
    const std::string* controlForPadButton(int button) const;
    // A key or pad button may be bound to several controls (Escape: "pause", then
    // "resume"); a press runs the first of them that is available now, in binding order.
    // Returns false, silently, when none is.
    bool pressKey(int keycode, int modifiers);
    bool pressPadButton(int button);
    void clearBindings();

    // Key remapping: the next key pressed goes to `fn` instead of pressing any control.
    void captureNextKey(std::function<void(int keycode)> fn) { capture_ = std::move(fn); }
    bool capturingKey() const { return static_cast<bool>(capture_); }
    void cancelKeyCapture() { capture_ = nullptr; }

    // Presses reach this observer with the control's name (the replay recorder listens
    // here): every press by name, refused ones included, and every key, pad button or
    // on-screen button press that acted.
    void setPressObserver(std::function<void(std::string_view)> fn) { observer_ = std::move(fn); }
    void notePressed(std::string_view name) {
        if (observer_) observer_(name);
    }
    // The player's own input (a key, a click, a touch, a pad button, a scripted press)
    // counts here, whether or not it pressed anything; the game's own presses do not.
    void noteInput() { ++inputCount_; }
    uint64_t inputCount() const { return inputCount_; }

    // What the player used last, so that on-screen teaching speaks of that device ("Tap",
    // a key's name, a pad button). Scripted presses leave it as it was.
    enum class Device { Touch, Mouse, Keyboard, Pad };
    void noteInput(Device d) {
        ++inputCount_;
        lastDevice_ = d;
    }
    Device lastDevice() const { return lastDevice_; }
    // Before any input: the device the platform suggests (touch where there is a screen to touch).
    void setLastDevice(Device d) { lastDevice_ = d; }

private:
    struct Entry {
        std::string name;
        Ref<GameObject> owner;
        // Shared: a press keeps the handler alive while it may register or prune entries,
        // without copying its closure.
        std::shared_ptr<const Handler> fn;
        Gate gate;
    };
    struct KeyBinding {
        int keycode;
        int modifiers;
        std::string control;
    };
    struct PadBinding {
        int button;
        std::string control;
    };
    const Entry* findAvailable(std::string_view name) const;
    std::vector<Entry> entries_;
    std::vector<KeyBinding> keys_;
    std::vector<PadBinding> pads_;
    std::function<void(int)> capture_;
    std::function<void(std::string_view)> observer_;
    uint64_t inputCount_ = 0;
    Device lastDevice_ = Device::Keyboard;
};

}  // namespace eng
