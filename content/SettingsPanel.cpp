// Building the settings panel and its controls page.
#include "content/SettingsPanel.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "content/Widgets.h"
#include "game/extras/SettingsStore.h"
#include "game/sound/SoundManger.h"

namespace content {

namespace {

constexpr eng::Vec2 kCentre{0.5f, 0.5f};
constexpr eng::Vec2 kPanelSize{1300, 960};
constexpr float kRowHeight = 104.0f;
constexpr float kFirstRowY = 250.0f;
constexpr float kLabelX = -610.0f;       // row captions, left-aligned from here
constexpr int kPercentStep = 10;
constexpr float kKeyRowHeight = 52.0f;
constexpr eng::Color kOn{0.16f, 0.66f, 0.42f, 1.0f};
constexpr eng::Color kOffBack{0.30f, 0.22f, 0.26f, 1.0f};

game::SettingsStore& store() { return game::SettingsStore::current(); }

void applyToPlayers() {
    if (game::SoundManger* sm = game::SoundManger::instance.get()) sm->ApplyVolumeSettings();
}

void percentRow(eng::Engine& e, eng::GameObject* box, SettingsView& view, size_t slot, float y, const char* name,
                const char* text, const char* control, int game::GameSettings::*field) {
    ui::rowCaption(e, box, name, kCentre, {kLabelX, y}, {470, 80}, text, 38);
    eng::Ref<SettingsView> v = &view;
    auto step = [v, field](int by) {
        store().edit([&](game::GameSettings& s) { s.*field = std::clamp(s.*field + by, 0, 100); });
        applyToPlayers();
        if (v) v->refresh();
    };
    ui::button(e, box, std::string(name) + "Down", kCentre, {-85, y}, {96, 90}, std::string(control) + "-down",
               "\u2212", [step] { step(-kPercentStep); }, style::kButtonAlt, 56.0f);
    eng::GameObject& sObj = ui::rect(e, box, std::string(name) + "Slider", kCentre, {150, y}, {280, 30});
    auto& slider = sObj.addComponent<eng::UiSlider>();
    slider.minValue = 0.0f;
    slider.maxValue = 100.0f;
    ui::button(e, box, std::string(name) + "Up", kCentre, {385, y}, {96, 90}, std::string(control) + "-up", "+",
               [step] { step(kPercentStep); }, style::kButtonAlt, 56.0f);
    eng::UiLabel& value = ui::label(e, box, std::string(name) + "Value", kCentre, {545, y}, {170, 80}, "", 40,
                                    style::kGold, eng::TextAlign::Center, true);
    view.percents[slot] = {field, &slider, &value};
}

void toggleRow(eng::Engine& e, eng::GameObject* box, SettingsView& view, size_t slot, float y, const char* name,
               const char* text, const char* control, bool game::GameSettings::*field) {
    ui::rowCaption(e, box, name, kCentre, {kLabelX, y}, {470, 80}, text, 38);
    eng::Ref<SettingsView> v = &view;
    eng::UiButton& b = ui::button(e, box, std::string(name) + "Switch", kCentre, {150, y}, {300, 90}, control, "Off",
                                  [v, field] {
                                      store().edit([&](game::GameSettings& s) { s.*field = !(s.*field); });
                                      if (v) v->refresh();
                                  });
    eng::GameObject* state = b.gameObject().findChild("Text");
    view.toggles[slot] = {field, state ? state->getComponent<eng::UiLabel>() : nullptr,
                          b.gameObject().getComponent<eng::UiImage>()};
}

void choiceRow(eng::Engine& e, eng::GameObject* box, SettingsView& view, float y, const char* name, const char* text,
               const char* control, int game::GameSettings::*field, std::vector<std::pair<int, const char*>> values) {
    ui::rowCaption(e, box, name, kCentre, {kLabelX, y}, {560, 80}, text, 38);
    eng::Ref<SettingsView> v = &view;
    const size_t slot = view.choices.size();
    eng::UiButton& b = ui::button(e, box, std::string(name) + "Switch", kCentre, {250, y}, {300, 90}, control, " ",
                                  [v, slot] {
                                      if (!v) return;
                                      const SettingsView::Choice& c = v->choices[slot];
                                      store().edit([&](game::GameSettings& s) {
                                          auto at = std::find_if(c.values.begin(), c.values.end(),
                                                                 [&](const auto& p) { return p.first == s.*c.field; });
                                          // An unknown value (never saved) steps to the first.
                                          at = at == c.values.end() || at + 1 == c.values.end() ? c.values.begin() : at + 1;
                                          s.*c.field = at->first;
                                      });
                                      v->refresh();
                                  });
    eng::GameObject* state = b.gameObject().findChild("Text");
    view.choices.push_back({field, std::move(values), state ? state->getComponent<eng::UiLabel>() : nullptr});
}

// The comfort page: how the game feels in the hand and how hard it works the battery.
void buildComfortPage(eng::Engine& e, eng::GameObject& back, SettingsView& view) {
    eng::GameObject& page = ui::backdrop(e, &back, "ComfortPage", {0, 0, 0, 0.35f});
    // Opaque: the settings rows beneath it would show through at the same places.
    eng::Color opaque = style::kPanel;
    opaque.a = 1.0f;
    eng::GameObject& box = ui::panel(e, &page, "Box", kCentre, {0, 0}, kPanelSize, opaque);
    ui::label(e, &box, "Title", kCentre, {0, 395}, {1100, 110}, "COMFORT", style::kTitleSize * 0.8f, style::kText,
              eng::TextAlign::Center, true);
    using S = game::GameSettings;
    float y = kFirstRowY;
    choiceRow(e, &box, view, y, "Haptics", "Vibration", "haptics", &S::haptics,
              {{game::kHapticsOff, "Off"}, {game::kHapticsLow, "Low"}, {game::kHapticsHigh, "High"}});
    y -= kRowHeight;
    ui::rowCaption(e, &box, "ClearShapes", kCentre, {kLabelX, y}, {560, 80}, "Colour-blind shapes", 38);
    eng::Ref<SettingsView> v = &view;
    eng::UiButton& clear = ui::button(e, &box, "ClearShapesSwitch", kCentre, {250, y}, {300, 90}, "clear-shapes", "Off",
                                      [v] {
                                          store().edit([](game::GameSettings& s) { s.clearShapes = !s.clearShapes; });
                                          if (v) v->refresh();
                                      });
    eng::GameObject* state = clear.gameObject().findChild("Text");
    view.toggles[3] = {&S::clearShapes, state ? state->getComponent<eng::UiLabel>() : nullptr,
                       clear.gameObject().getComponent<eng::UiImage>()};
    y -= kRowHeight;
    choiceRow(e, &box, view, y, "FrameCap", "Frame rate", "frame-cap", &S::frameCap,
              {{game::kFrameCaps[0], "60 / s"}, {game::kFrameCaps[1], "30 / s"}});
#ifdef __EMSCRIPTEN__
    // Only a page's canvas has a backing store of its own to shrink.
    y -= kRowHeight;
    choiceRow(e, &box, view, y, "RenderScale", "Render scale", "render-scale", &S::renderScale,
              {{game::kRenderScales[0], "100 %"}, {game::kRenderScales[1], "75 %"}});
#endif
    ui::label(e, &box, "Note", kCentre, {0, -250}, {1200, 60},
              "Lower frame rates and scales save battery; play runs at the same speed.", 30, style::kTextSoft);
    eng::Ref<eng::GameObject> pageRef = &page;
    ui::button(e, &box, "Back", kCentre, {0, -390}, {440, 100}, "comfort-close", "Back", [pageRef] {
        if (pageRef) pageRef->setActive(false);
    }, style::kButtonAlt);
    page.setActive(false);
    view.comfortPage = &page;
}

// What the touch screen offers, for the controls page.
const char* const kTouchLines[] = {
    "Touch: JUMP button or a tap on the field \u2192 Jump    DASH button \u2192 Dash",
    "Shape buttons \u2192 switch figure    \u2161 \u2192 Pause    \u266B / FX \u2192 music / effects on or off",
    "Pad: left / right shoulder \u2192 previous / next figure    F11 or Alt+Enter \u2192 fullscreen",
};

void buildControlsPage(eng::Engine& e, eng::GameObject& back, SettingsView& view) {
    eng::GameObject& page = ui::backdrop(e, &back, "ControlsPage", {0, 0, 0, 0.35f});
    eng::GameObject& box = ui::panel(e, &page, "Box", kCentre, {0, 0}, {1380, 1040});
    ui::label(e, &box, "Title", kCentre, {0, 465}, {1200, 80}, "CONTROLS", 60, style::kText, eng::TextAlign::Center,
              true);
    float y = 400.0f;
    auto columns = [&](const char* name, const char* a, const char* k, const char* p, eng::Color c) {
        ui::label(e, &box, std::string(name) + "Action", kCentre, {-430, y}, {400, 50}, a, 32, c, eng::TextAlign::Left,
                  true);
        ui::label(e, &box, std::string(name) + "Keys", kCentre, {60, y}, {500, 50}, k, 32, c, eng::TextAlign::Center,
                  true);
        ui::label(e, &box, std::string(name) + "Pad", kCentre, {480, y}, {340, 50}, p, 32, c, eng::TextAlign::Center,
                  true);
    };
    columns("Head", "Action", "Keys (tap to change)", "Pad", style::kTextSoft);
    eng::Ref<SettingsView> v = &view;
    for (const KeyAction& a : remappableActions()) {
        y -= kKeyRowHeight;
        std::string name = std::string("Row-") + a.id;
        ui::label(e, &box, name + "Action", kCentre, {-430, y}, {400, 48}, a.label, 32, style::kText,
                  eng::TextAlign::Left);
        const KeyAction* action = &a;
        eng::UiButton& keys = ui::button(e, &box, name + "Keys", kCentre, {60, y}, {500, 46},
                                         std::string("remap-") + a.id, " ", [v, action] {
                                             if (v) v->startRemap(*action);
                                         }, style::kButtonAlt, 30.0f);
        ui::label(e, &box, name + "Pad", kCentre, {480, y}, {340, 48}, padButtonNames(padButtonsOf(a)), 30,
                  style::kTextSoft);
        eng::GameObject* text = keys.gameObject().findChild("Text");
        view.keyRows.push_back({action, text ? text->getComponent<eng::UiLabel>() : nullptr});
    }
    y -= kKeyRowHeight + 6.0f;
    for (size_t i = 0; i < std::size(kTouchLines); ++i, y -= 44.0f)
        ui::label(e, &box, "Touch" + std::to_string(i), kCentre, {0, y}, {1300, 44}, kTouchLines[i], 28,
                  style::kTextSoft);
    view.prompt = &ui::label(e, &box, "Prompt", kCentre, {0, -414}, {1300, 44}, "", 32, style::kGold);
    ui::button(e, &box, "ResetKeys", kCentre, {-250, -474}, {420, 80}, "keys-reset", "Default keys",
               [v] { if (v) v->resetKeys(); }, style::kButtonAlt, 40.0f);
    eng::Ref<eng::GameObject> pageRef = &page;
    eng::Engine* engine = &e;
    ui::button(e, &box, "Back", kCentre, {250, -474}, {420, 80}, "controls-close", "Back", [pageRef, engine] {
        engine->controls().cancelKeyCapture();
        if (pageRef) pageRef->setActive(false);
    }, style::kButton, 40.0f);
    page.setActive(false);
    view.page = &page;
}

}  // namespace

void SettingsView::refresh() {
    const game::GameSettings& s = store().values();
    for (Percent& p : percents) {
        if (!p.field) continue;
        if (eng::UiSlider* sl = p.slider.get()) sl->setValue(static_cast<float>(s.*p.field));
        if (eng::UiLabel* l = p.value.get()) l->setText(std::to_string(s.*p.field) + " %");
    }
    for (Toggle& t : toggles) {
        if (!t.field) continue;
        bool on = s.*t.field;
        if (eng::UiLabel* l = t.state.get()) l->setText(on ? "On" : "Off");
        if (eng::UiImage* b = t.back.get()) b->color = on ? kOn : kOffBack;
    }
    for (Choice& c : choices) {
        auto at = std::find_if(c.values.begin(), c.values.end(), [&](const auto& p) { return p.first == s.*c.field; });
        if (eng::UiLabel* l = c.state.get()) l->setText(at == c.values.end() ? "?" : at->second);
    }
    for (KeyRow& r : keyRows)
        if (eng::UiLabel* l = r.keys.get()) l->setText(keyNames(keysOf(*r.action)));
}

void SettingsView::startRemap(const KeyAction& action) {
    if (eng::UiLabel* p = prompt.get()) p->setText(std::string("Press a key for ") + action.label + " (Esc keeps it)");
    eng::Ref<SettingsView> self = this;
    const KeyAction* a = &action;
    eng::Engine* e = &engine();
    engine().controls().captureNextKey([self, a, e](int keycode) {
        std::string message;
        if (keycode == SDLK_ESCAPE)
            message = std::string(a->label) + " keeps " + keyNames(keysOf(*a)) + ".";
        else if (remapKey(*a, keycode, message))
            bindControls(e->controls());
        if (!self) return;
        if (eng::UiLabel* p = self->prompt.get()) p->setText(message);
        self->refresh();
    });
}

void SettingsView::resetKeys() {
    engine().controls().cancelKeyCapture();
    content::resetKeys();
    bindControls(engine().controls());
    if (eng::UiLabel* p = prompt.get()) p->setText("Every action has its default keys again.");
    refresh();
}

eng::GameObject& buildSettingsPanel(eng::Engine& e, eng::GameObject* parent) {
    eng::GameObject& back = ui::backdrop(e, parent, "SettingsPanel");
    auto& view = back.addComponent<SettingsView>();
    eng::GameObject& box = ui::panel(e, &back, "Box", kCentre, {0, 0}, kPanelSize);
    ui::label(e, &box, "Title", kCentre, {0, 395}, {1100, 110}, "SETTINGS", style::kTitleSize * 0.8f, style::kText,
              eng::TextAlign::Center, true);

    using S = game::GameSettings;
    percentRow(e, &box, view, 0, kFirstRowY, "Music", "Music volume", "music-volume", &S::musicVolume);
    percentRow(e, &box, view, 1, kFirstRowY - kRowHeight, "Effects", "Effects volume", "effects-volume",
               &S::effectsVolume);
    percentRow(e, &box, view, 2, kFirstRowY - 2 * kRowHeight, "Shake", "Screen shake", "shake", &S::shake);
    toggleRow(e, &box, view, 0, kFirstRowY - 3 * kRowHeight, "Flashing", "Reduced flashing", "reduced-flashing",
              &S::reducedFlashing);
    toggleRow(e, &box, view, 1, kFirstRowY - 4 * kRowHeight, "LeftHanded", "Left-handed buttons", "left-handed",
              &S::leftHanded);
    toggleRow(e, &box, view, 2, kFirstRowY - 5 * kRowHeight, "Ghost", "Ghost of best run", "show-ghost",
              &S::showGhost);

    eng::Ref<eng::GameObject> backRef = &back;
    eng::Ref<SettingsView> v = &view;
    ui::button(e, &box, "Controls", kCentre, {-420, -390}, {380, 100}, "controls", "Controls", [v] {
        if (v && v->page) {
            if (eng::UiLabel* p = v->prompt.get()) p->setText("");
            v->page->setActive(true);
        }
    });
    ui::button(e, &box, "Comfort", kCentre, {0, -390}, {380, 100}, "comfort", "Comfort", [v] {
        if (v && v->comfortPage) v->comfortPage->setActive(true);
    });
    ui::button(e, &box, "Close", kCentre, {420, -390}, {380, 100}, "settings-close", "Close", [backRef, e2 = &e] {
        e2->controls().cancelKeyCapture();
        if (backRef) backRef->setActive(false);
    }, style::kButtonAlt);
    buildControlsPage(e, back, view);
    buildComfortPage(e, back, view);
    back.setActive(false);
    return back;
}

}  // namespace content
