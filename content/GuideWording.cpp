// Guide lines per input device: the templates and the names of the bound keys and buttons.
#include "content/GuideWording.h"

#include <SDL.h>

#include "content/Bindings.h"

namespace content {

namespace {

struct Template {
    int line;
    // "{act}" the verb, "{jump}" and "{dash}" the controls' names on the device.
    const char* text;
};

constexpr Template kTemplates[] = {
    {1, "{act} {jump} to jump over the shapes, {dash} to dash through them."},
    {2, "With a full dash gauge, {act} {dash} to smash an obstacle."},
};

// The name a control goes by on `device`; "" when nothing of that device presses it.
std::string controlName(const char* action, const char* onScreen, eng::Controls::Device device) {
    using D = eng::Controls::Device;
    if (device == D::Touch || device == D::Mouse) return onScreen;  // the on-screen buttons' labels
    const KeyAction* a = findAction(action);
    if (!a) return "";
    if (device == D::Pad) {
        std::vector<int> buttons = padButtonsOf(*a);
        return buttons.empty() ? "" : padButtonNames({buttons.front()});
    }
    std::vector<int> keys = keysOf(*a);
    return keys.empty() ? "" : SDL_GetKeyName(static_cast<SDL_Keycode>(keys.front()));
}

const char* verb(eng::Controls::Device device, bool midSentence) {
    using D = eng::Controls::Device;
    switch (device) {
        case D::Touch: return midSentence ? "tap" : "Tap";
        case D::Mouse: return midSentence ? "click" : "Click";
        default: return midSentence ? "press" : "Press";
    }
}

void replaceAll(std::string& s, std::string_view what, const std::string& with) {
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

}  // namespace

std::string guideWording(int line, eng::Controls::Device device) {
    for (const Template& t : kTemplates) {
        if (t.line != line) continue;
        std::string text = t.text;
        const std::string jump = controlName("jump", "JUMP", device);
        const std::string dash = controlName("dash", "DASH", device);
        if ((text.find("{jump}") != std::string::npos && jump.empty()) || dash.empty()) return "";
        replaceAll(text, "{act}", verb(device, text.find("{act}") != 0));
        replaceAll(text, "{jump}", jump);
        replaceAll(text, "{dash}", dash);
        return text;
    }
    return "";
}

}  // namespace content
