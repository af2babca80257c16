// The platform's vibration outputs: the page's on the web, the pads' rumble elsewhere.
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

Vibration::Vibration(std::initializer_list<uint16_t> ms, float force) : strength(std::clamp(force, 0.0f, 1.0f)) {
    for (uint16_t step : ms) {
        if (count == kMostSteps) break;
        steps[count++] = step;
    }
}

int Vibration::totalMs() const {
    int total = 0;
    for (uint8_t i = 0; i < count; ++i) total += steps[i];
    return total;
}

namespace {

#ifdef __EMSCRIPTEN__
// Inside the app the page is given `PolyrunHost.vibrate("on,off,on")`, which reaches the
// phone's motor where the page's own call may not; elsewhere the browser's vibration call.
// A browser without one (or one that refuses, before the first touch) is left alone.
EM_JS(void, polyrun_vibrate, (const uint16_t* steps, int count), {
    const pattern = [];
    for (let i = 0; i < count; ++i) pattern.push(HEAPU16[(steps >> 1) + i]);
    try {
        if (typeof PolyrunHost !== 'undefined' && PolyrunHost && typeof PolyrunHost.vibrate === 'function') {
            PolyrunHost.vibrate(pattern.join(','));
        } else if (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') {
            navigator.vibrate(pattern);
        }
    } catch (e) {
    }
});

class PageOutput final : public HapticsOutput {
public:
    void vibrate(const Vibration& v) override { polyrun_vibrate(v.steps.data(), v.count); }
};
#else
// The rumble of every open gamepad: each on step starts when its time comes (the input
// pump looks once a frame) and runs for its length. A pad without a motor refuses the
// call, which is no fault; without a pad (or without the pad subsystem, headless) nothing
// is asked at all.
class PadOutput final : public HapticsOutput {
public:
    void vibrate(const Vibration& v) override {
        playing_ = v;
        next_ = 0;
        startMs_ = SDL_GetTicks();
        pump();
    }
    void pump() override {
        if (next_ >= playing_.count) return;
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            next_ = playing_.count;
            return;
        }
        const Uint32 elapsed = SDL_GetTicks() - startMs_;
        Uint32 at = 0;
        for (uint8_t i = 0; i < next_; ++i) at += playing_.steps[i];
        while (next_ < playing_.count && elapsed >= at) {
            const uint16_t length = playing_.steps[next_];
            if (next_ % 2 == 0) rumble(length);
            at += length;
            ++next_;
        }
    }

private:
    void rumble(uint16_t ms) const {
        const auto force = static_cast<Uint16>(std::lround(playing_.strength * 65535.0f));
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (pad) SDL_GameControllerRumble(pad, force, force, ms);
        }
    }
    Vibration playing_;
    uint8_t next_ = 0;
    Uint32 startMs_ = 0;
};
#endif

HapticsOutput& platformOutput() {
#ifdef __EMSCRIPTEN__
    static PageOutput out;
#else
    static PadOutput out;
#endif
    return out;
}

HapticsOutput*& installed() {
    static HapticsOutput* out = nullptr;
    return out;
}

HapticsOutput& output() { return installed() ? *installed() : platformOutput(); }

}  // namespace

void Haptics::vibrate(const Vibration& v) {
    if (!v.empty()) output().vibrate(v);
}

void Haptics::pump() { output().pump(); }

void Haptics::setOutput(HapticsOutput* out) { installed() = out; }

}  // namespace eng
