// Building the settings panel and its controls page.
#include "content/SettingsPanel.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "content/PlayerTuning.h"
#include "content/TouchLayout.h"
#include "content/Widgets.h"
#include "game/extras/HandedLayout.h"
#include "game/extras/SettingsStore.h"
#include "game/sound/SoundManger.h"

namespace content {

namespace {

// Builds the settings overlay and keeps its widgets in step with the stored settings. Each row
// builder records its widgets in the SettingsView beside a pointer to the GameSettings member they
// show. A press edits the store through that pointer and then calls refresh, which rewrites every
// recorded row from the store. Rows are built with empty or placeholder texts that refresh
// replaces. The controls page also remaps keys, by a capture that ends on a later key press, so
// closing the page or the panel must cancel it.
constexpr eng::Vec2 kCentre{0.5f, 0.5f};
// The panel fits the narrowest canvas (a square window: 1080 x 1080 units); its controls
// are 133 units tall, a finger's 48 CSS pixels on a 6.1-inch phone, and grow where a
// denser screen asks for more.
constexpr eng::Vec2 kPanelSize{1040, 1040};
constexpr float kControl = 133.0f;
constexpr float kRowHeight = 145.0f;
constexpr float kTabY = 440.0f;
constexpr float kFirstRowY = 295.0f;
constexpr float kLabelX = -490.0f;  // row captions, left-aligned from here
constexpr float kCaptionWidth = 330.0f;
constexpr float kCaptionSize = 38.0f;
constexpr int kPercentStep = 10;
constexpr eng::Color kOn{0.16f, 0.66f, 0.42f, 1.0f};
constexpr eng::Color kOffBack{0.30f, 0.22f, 0.26f, 1.0f};

// Rows 0 to 5 stand at 295, 150, 5, -140, -285 and -430. The last one's controls end at -496.5,
// inside the panel's lower edge at -520.
constexpr float rowY(int row) { return kFirstRowY - row * kRowHeight; }

game::SettingsStore& store() { return game::SettingsStore::current(); }

// Passes stored volumes on to the running sound. With no SoundManger alive nothing is done here,
// and the value is in the store already.
void applyToPlayers() {
    if (game::SoundManger* sm = game::SoundManger::instance.get()) sm->ApplyVolumeSettings();
}

// Adds a caption, a minus button, a slider, a plus button and a value text for one whole-number
// setting. The slider gets a range but no change handler here; the two buttons edit the store.
// From the minus button on, the widgets span -146.5 to -13.5, 10 to 200, 223.5 to 356.5 and 370 to
// 510, so there is little room to widen one.
void percentRow(eng::Engine& e, eng::GameObject* box, SettingsView& view, float y, const char* name, const char* text,
                const char* control, int game::GameSettings::*field, int min = 0, int max = 100) {
    ui::rowCaption(e, box, name, kCentre, {kLabelX, y}, {kCaptionWidth, 90}, text, kCaptionSize);
    eng::Ref<SettingsView> v = &view;
    auto step = [v, field, min, max](int by) {
        // The clamp keeps the value in the row's own range: with limits 100 and 150, a press of
        // plus at 150 gives 160 and is cut back to 150.
        store().edit([&](game::GameSettings& s) { s.*field = std::clamp(s.*field + by, min, max); });
        applyToPlayers();
        // The handlers outlive this call, so they hold a Ref and test it before use instead of
        // keeping the plain reference.
        if (v) v->refresh();
    };
    ui::button(e, box, std::string(name) + "Down", kCentre, {-80, y}, {kControl, kControl},
               std::string(control) + "-down", "\u2212", [step] { step(-kPercentStep); }, style::kButtonAlt, 56.0f);
    eng::GameObject& sObj = ui::rect(e, box, std::string(name) + "Slider", kCentre, {105, y}, {190, 30});
    auto& slider = sObj.addComponent<eng::UiSlider>();
    slider.minValue = static_cast<float>(min);
    slider.maxValue = static_cast<float>(max);
    ui::button(e, box, std::string(name) + "Up", kCentre, {290, y}, {kControl, kControl}, std::string(control) + "-up",
               "+", [step] { step(kPercentStep); }, style::kButtonAlt, 56.0f);
    eng::UiLabel& value = ui::label(e, box, std::string(name) + "Value", kCentre, {440, y}, {140, 80}, "", 40,
                                    style::kGold, eng::TextAlign::Center, true);
    view.percents.push_back({field, &slider, &value});
}

void toggleRow(eng::Engine& e, eng::GameObject* box, SettingsView& view, float y, const char* name, const char* text,
               const char* control, bool game::GameSettings::*field) {
    ui::rowCaption(e, box, name, kCentre, {kLabelX, y}, {kCaptionWidth, 90}, text, kCaptionSize);
    eng::Ref<SettingsView> v = &view;
    eng::UiButton& b = ui::button(e, box, std::string(name) + "Switch", kCentre, {180, y}, {300, kControl}, control, "Off",
                                  [v, field] {
                                      // Flips the value in the store, not the one on display, so
                                      // the switch stays right even if its text is out of date.
                                      store().edit([&](game::GameSettings& s) { s.*field = !(s.*field); });
                                      if (v) v->refresh();
                                  });
    // The caption is looked up by the child name "Text". If it is not found the row keeps a null
    // label, and refresh passes over it while the switch still works.
    eng::GameObject* state = b.gameObject().findChild("Text");
    view.toggles.push_back({field, state ? state->getComponent<eng::UiLabel>() : nullptr,
                            b.gameObject().getComponent<eng::UiImage>()});
}

// Adds a button that steps through a fixed list of values. `values` must hold at least one entry,
// since the handler reads the entry it lands on without a test for an empty list.
void choiceRow(eng::Engine& e, eng::GameObject* box, SettingsView& view, float y, const char* name, const char* text,
               const char* control, int game::GameSettings::*field, std::vector<std::pair<int, const char*>> values) {
    ui::rowCaption(e, box, name, kCentre, {kLabelX, y}, {kCaptionWidth, 90}, text, kCaptionSize);
    eng::Ref<SettingsView> v = &view;
    // Taken before the push at the end, so it is the index of this row's entry. The handler keeps
    // the index and not a pointer, because later rows may make the vector move its entries; they
    // must not be reordered or removed.
    const size_t slot = view.choices.size();
    eng::UiButton& b = ui::button(e, box, std::string(name) + "Switch", kCentre, {180, y}, {300, kControl}, control, " ",
                                  [v, slot] {
                                      // Unlike the other rows, nothing is edited once the view is
                                      // gone, as the list of values lives in it.
                                      if (!v) return;
                                      const SettingsView::Choice& c = v->choices[slot];
                                      store().edit([&](game::GameSettings& s) {
                                          // Finds the stored value and moves one on, wrapping at
                                          // the end: vibration goes Off, Low, High and back to
                                          // Off.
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
    // A child of the backdrop and not of the settings box, so it covers the whole panel. Its Back
    // button hides this page alone and the settings show again.
    eng::GameObject& page = ui::backdrop(e, &back, "ComfortPage", {0, 0, 0, 0.35f});
    // Opaque: the settings rows beneath it would show through at the same places.
    eng::Color opaque = style::kPanel;
    opaque.a = 1.0f;
    eng::GameObject& box = ui::panel(e, &page, "Box", kCentre, {0, 0}, kPanelSize, opaque);
    ui::label(e, &box, "Title", kCentre, {0, 440}, {900, 100}, "COMFORT", style::kTitleSize * 0.8f, style::kText,
              eng::TextAlign::Center, true);
    using S = game::GameSettings;
    float y = kFirstRowY;
    choiceRow(e, &box, view, y, "Haptics", "Vibration", "haptics", &S::haptics,
              {{game::kHapticsOff, "Off"}, {game::kHapticsLow, "Low"}, {game::kHapticsHigh, "High"}});
    y -= kRowHeight;
    toggleRow(e, &box, view, y, "ClearShapes", "Colour-blind shapes", "clear-shapes", &S::clearShapes);
    y -= kRowHeight;
    choiceRow(e, &box, view, y, "FrameCap", "Frame rate", "frame-cap", &S::frameCap,
              {{game::kFrameCaps[0], "60 / s"}, {game::kFrameCaps[1], "30 / s"}});
#ifdef __EMSCRIPTEN__
    // Only a page's canvas has a backing store of its own to shrink.
    y -= kRowHeight;
    choiceRow(e, &box, view, y, "RenderScale", "Render scale", "render-scale", &S::renderScale,
              {{game::kRenderScales[0], "100 %"}, {game::kRenderScales[1], "75 %"}});
#endif
    // Leaves room for the web build's fourth row: that one's control ends at -140 - 66.5 = -206.5
    // and this text starts at -235.
    ui::label(e, &box, "Note", kCentre, {0, -280}, {980, 90},
              "Lower frame rates and scales save battery; play runs at the same speed.", 34, style::kTextSoft);
    eng::Ref<eng::GameObject> pageRef = &page;
    ui::button(e, &box, "Back", kCentre, {0, -440}, {440, kControl}, "comfort-close", "Back", [pageRef] {
        if (pageRef) pageRef->setActive(false);
    }, style::kButtonAlt);
    page.setActive(false);
    view.comfortPage = &page;
}

// What the touch screen offers, for the controls page's last page.
const char* const kTouchLines[] = {
    "JUMP button, or a tap on the open field \u2192 Jump",
    "DASH button \u2192 Dash",
    "Shape buttons \u2192 switch figure",
    "\u2161 \u2192 Pause    \u266B / FX \u2192 music / effects on or off",
    "Pad: left / right shoulder \u2192 previous / next figure",
    "F11 or Alt+Enter \u2192 fullscreen",
};
// Four rows stand at 270, 125, -20 and -165, the last ending at -231.5. A fifth would run into the
// prompt, whose top is at -260.
constexpr size_t kActionsPerPage = 4;

void buildControlsPage(eng::Engine& e, eng::GameObject& back, SettingsView& view) {
    eng::GameObject& page = ui::backdrop(e, &back, "ControlsPage", {0, 0, 0, 0.35f});
    eng::GameObject& box = ui::panel(e, &page, "Box", kCentre, {0, 0}, kPanelSize);
    ui::label(e, &box, "Title", kCentre, {0, 455}, {700, 80}, "CONTROLS", 60, style::kText, eng::TextAlign::Center,
              true);
    view.listPageText = &ui::label(e, &box, "PageNumber", kCentre, {420, 455}, {160, 60}, "", 34, style::kTextSoft);
    // The actions a few at a time, rows a finger can hit; the touch screen's own on the
    // last page.
    const std::vector<KeyAction>& actions = remappableActions();
    // Rounds up, so a part-filled page counts: 9 actions give (9 + 3) / 4 = 3 pages. With no
    // actions the touch page is the sole one.
    const size_t actionPages = (actions.size() + kActionsPerPage - 1) / kActionsPerPage;
    eng::Ref<SettingsView> v = &view;
    for (size_t p = 0; p < actionPages; ++p) {
        eng::GameObject& list = ui::stretch(e, &box, "Keys" + std::to_string(p + 1));
        view.listPages.push_back(&list);
        float y = 370.0f;
        // Holds `y` by reference, so the heading lands at the value `y` has when this is called,
        // before the rows reset it.
        auto columns = [&](const char* name, const char* a, const char* k, const char* pad, eng::Color c) {
            ui::label(e, &list, std::string(name) + "Action", kCentre, {-300, y}, {380, 50}, a, 32, c,
                      eng::TextAlign::Left, true);
            ui::label(e, &list, std::string(name) + "Keys", kCentre, {90, y}, {400, 50}, k, 32, c,
                      eng::TextAlign::Center, true);
            ui::label(e, &list, std::string(name) + "Pad", kCentre, {395, y}, {190, 50}, pad, 32, c,
                      eng::TextAlign::Center, true);
        };
        columns("Head", "Action", "Keys (tap to change)", "Pad", style::kTextSoft);
        y = 270.0f;
        // Page p starts at action 4p, and the minimum cuts the last page short: with 9 actions,
        // page 2 holds just action 8.
        for (size_t i = p * kActionsPerPage; i < std::min(actions.size(), (p + 1) * kActionsPerPage); ++i) {
            const KeyAction& a = actions[i];
            std::string name = std::string("Row-") + a.id;
            ui::label(e, &list, name + "Action", kCentre, {-300, y}, {380, 120}, a.label, 34, style::kText,
                      eng::TextAlign::Left);
            // This address is kept by the button's handler and by the row entry, so the list of
            // actions must stay in place for as long as the panel exists.
            const KeyAction* action = &a;
            eng::UiButton& keys = ui::button(e, &list, name + "Keys", kCentre, {90, y}, {400, kControl},
                                             std::string("remap-") + a.id, " ", [v, action] {
                                                 if (v) v->startRemap(*action);
                                             }, style::kButtonAlt, 34.0f);
            // Written once at build time: refresh renews the key names but not the pad names.
            ui::label(e, &list, name + "Pad", kCentre, {395, y}, {190, 120}, padButtonNames(padButtonsOf(a)), 32,
                      style::kTextSoft);
            eng::GameObject* text = keys.gameObject().findChild("Text");
            view.keyRows.push_back({action, text ? text->getComponent<eng::UiLabel>() : nullptr});
            y -= kRowHeight;
        }
    }
    eng::GameObject& touch = ui::stretch(e, &box, "Touch");
    // Added after the action pages, which makes it the last one turnList reaches.
    view.listPages.push_back(&touch);
    float y = 370.0f;
    for (size_t i = 0; i < std::size(kTouchLines); ++i, y -= 90.0f)
        ui::label(e, &touch, "Touch" + std::to_string(i), kCentre, {0, y}, {980, 80}, kTouchLines[i], 34,
                  style::kTextSoft);

    // Belongs to the box and not to a list page, so it stays in view while the pages are turned.
    view.prompt = &ui::label(e, &box, "Prompt", kCentre, {0, -300}, {980, 80}, "", 34, style::kGold);
    constexpr float kBottomY = -440.0f;
    ui::button(e, &box, "Previous", kCentre, {-405, kBottomY}, {190, kControl}, "keys-previous", "\u2039",
               [v] { if (v) v->turnList(-1); }, style::kButtonAlt, 64.0f);
    ui::button(e, &box, "Next", kCentre, {-195, kBottomY}, {190, kControl}, "keys-next", "\u203A",
               [v] { if (v) v->turnList(1); }, style::kButtonAlt, 64.0f);
    ui::button(e, &box, "ResetKeys", kCentre, {85, kBottomY}, {330, kControl}, "keys-reset", "Default keys",
               [v] { if (v) v->resetKeys(); }, style::kButtonAlt, 40.0f);
    eng::Ref<eng::GameObject> pageRef = &page;
    eng::Engine* engine = &e;
    ui::button(e, &box, "Back", kCentre, {375, kBottomY}, {210, kControl}, "controls-close", "Back", [pageRef, engine] {
        // Without this, a capture still waiting would take the next key pressed after the page is
        // closed and remap an action with it.
        engine->controls().cancelKeyCapture();
        if (pageRef) pageRef->setActive(false);
    }, style::kButton, 40.0f);
    page.setActive(false);
    view.page = &page;
    // A turn by zero hides all list pages but the first and fills in the page number.
    view.turnList(0);
}

}  // namespace

// Copies the stored settings and current key names into the recorded widgets. Widgets that no
// longer exist are skipped, so it can be called again after any change.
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
        // A stored value that is not in the row's list shows as "?" until a press moves it to the
        // first entry.
        if (eng::UiLabel* l = c.state.get()) l->setText(at == c.values.end() ? "?" : at->second);
    }
    for (KeyRow& r : keyRows)
        if (eng::UiLabel* l = r.keys.get()) l->setText(keyNames(keysOf(*r.action)));
}

void SettingsView::turnList(int by) {
    const int n = static_cast<int>(listPages.size());
    if (n == 0) return;
    // The remainder of a negative number is negative in C++, hence the added n: from page 0 of 3,
    // a step of -1 gives -1, then 2, the last page.
    listPage_ = ((listPage_ + by) % n + n) % n;
    for (int i = 0; i < n; ++i)
        if (eng::GameObject* p = listPages[static_cast<size_t>(i)].get()) p->setActive(i == listPage_);
    if (eng::UiLabel* l = listPageText.get()) l->setText(std::to_string(listPage_ + 1) + " / " + std::to_string(n));
}

// Shows the prompt and returns at once; the rest happens in the handler when a key arrives.
// `action` must still exist then, since its address is kept.
void SettingsView::startRemap(const KeyAction& action) {
    if (eng::UiLabel* p = prompt.get()) p->setText(std::string("Press a key for ") + action.label + " (Esc keeps it)");
    eng::Ref<SettingsView> self = this;
    const KeyAction* a = &action;
    // Kept apart from the view, so the handler can rebind the controls even if the view is gone by
    // then.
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
    // Cancelled first, so that a remap still waiting for a key cannot change the defaults just
    // restored.
    engine().controls().cancelKeyCapture();
    // The qualifier is needed: a plain resetKeys() would find this member and call itself without
    // end.
    content::resetKeys();
    bindControls(engine().controls());
    if (eng::UiLabel* p = prompt.get()) p->setText("Every action has its default keys again.");
    refresh();
}

// Shows one page and marks its tab. `pages` and `tabs` are read with the same index, so they must
// be filled in step.
void SettingsView::showPage(size_t index) {
    for (size_t i = 0; i < pages.size(); ++i) {
        if (eng::GameObject* p = pages[i].get()) p->setActive(i == index);
        if (eng::UiImage* t = tabs[i].get()) t->color = i == index ? style::kButton : style::kButtonAlt;
    }
    // The preview hangs on the backdrop and not on its page, so hiding the page does not hide it;
    // it has to be switched here.
    if (eng::GameObject* p = preview.get()) p->setActive(index == previewPage);
}

namespace {

// The play buttons as they will stand, at the chosen size and opacity: the page's three
// rows leave the lower part of the screen to them (at 150 % on a square screen the shape
// buttons stand above the jump button, 444 units up).
eng::GameObject& buildTouchPreview(eng::Engine& e, eng::GameObject& back) {
    // On the whole screen, as the buttons stand in a run.
    eng::GameObject& preview = ui::stretch(e, &back, "Preview");
    eng::UiButton& jump = playButton(e, &preview, "Jump", {1, 0}, {0, 0}, player::kJumpButtonWidth, "", "\u25b2",
                                     "JUMP", nullptr);
    eng::UiButton& dash = playButton(e, &preview, "Dash", {0, 0}, {0, 0}, player::kDashButtonWidth, "", "\u00bb",
                                     "DASH", nullptr);
    eng::UiButton& triangle = shapeButton(e, &preview, "Triangle", {0, 0}, "", 1, nullptr);
    eng::UiButton& square = shapeButton(e, &preview, "Square", {0, 0}, "", 2, nullptr);
    // These buttons are for show: they have no control name and no action, and take no presses.
    for (eng::UiButton* b : {&jump, &dash, &triangle, &square}) b->interactable = false;
    auto& fit = preview.addComponent<TouchControlsFit>();
    fit.canvas = back.getComponent<eng::UiRect>();
    fit.jump = jump.gameObject().getComponent<eng::UiRect>();
    fit.dash = dash.gameObject().getComponent<eng::UiRect>();
    // Ordered by shape number, 0 circle, 1 triangle, 2 square. The preview draws no circle button,
    // so its place stays null.
    fit.shapes = {nullptr, triangle.gameObject().getComponent<eng::UiRect>(),
                  square.gameObject().getComponent<eng::UiRect>()};
    auto& handed = preview.addComponent<game::HandedLayout>();
    // Just jump and dash are handed over here; the shape buttons are known to the fit alone.
    handed.buttons = {fit.jump, fit.dash};
    return preview;
}

}  // namespace

eng::GameObject& buildSettingsPanel(eng::Engine& e, eng::GameObject* parent) {
    eng::GameObject& back = ui::backdrop(e, parent, "SettingsPanel");
    auto& view = back.addComponent<SettingsView>();
    eng::GameObject& box = ui::panel(e, &back, "Box", kCentre, {0, 0}, kPanelSize);
    eng::Ref<SettingsView> v = &view;

    // A row of tabs, one page each, and Close at their end.
    struct Tab {
        const char* name;
        const char* text;
        const char* control;
    };
    constexpr Tab kTabs[] = {{"SoundPage", "Sound & view", "settings-sound"}, {"PlayPage", "Touch & play", "settings-play"}};
    constexpr float kTabWidth = 370.0f, kTabGap = 20.0f;
    for (size_t i = 0; i < std::size(kTabs); ++i) {
        // Counts from the panel's left edge at -520 plus a margin of 20: the tabs are centred at
        // -315 and 75, and the second ends at 260, short of Close, which starts at 290.
        const float x = -520.0f + 20.0f + kTabWidth * 0.5f + static_cast<float>(i) * (kTabWidth + kTabGap);
        eng::UiButton& tab = ui::button(e, &box, std::string(kTabs[i].name) + "Tab", kCentre, {x, kTabY},
                                        {kTabWidth, kControl}, kTabs[i].control, kTabs[i].text,
                                        [v, i] { if (v) v->showPage(i); }, style::kButtonAlt, 40.0f);
        // Tab and page are added in the same turn, so both get the index i that the tab's handler
        // passes to showPage.
        view.tabs.push_back(tab.gameObject().getComponent<eng::UiImage>());
        view.pages.push_back(&ui::stretch(e, &box, kTabs[i].name));
    }
    eng::Ref<eng::GameObject> backRef = &back;
    ui::button(e, &box, "Close", kCentre, {520.0f - 20.0f - 105.0f, kTabY}, {210, kControl}, "settings-close", "Close",
               [backRef, e2 = &e] {
        // The whole panel can be closed with a capture waiting, so it is dropped here as well as
        // on the controls page.
        e2->controls().cancelKeyCapture();
        if (backRef) backRef->setActive(false);
    }, style::kButtonAlt, 40.0f);

    using S = game::GameSettings;
    eng::GameObject* sound = view.pages[0].get();
    percentRow(e, sound, view, rowY(0), "Music", "Music volume", "music-volume", &S::musicVolume);
    percentRow(e, sound, view, rowY(1), "Effects", "Effects volume", "effects-volume", &S::effectsVolume);
    percentRow(e, sound, view, rowY(2), "Shake", "Screen shake", "shake", &S::shake);
    toggleRow(e, sound, view, rowY(3), "Flashing", "Reduced flashing", "reduced-flashing", &S::reducedFlashing);
    toggleRow(e, sound, view, rowY(4), "Ghost", "Ghost of best run", "show-ghost", &S::showGhost);
    ui::button(e, sound, "Controls", kCentre, {-240, rowY(5)}, {440, kControl}, "controls", "Controls", [v] {
        if (v && v->page) {
            // Clears the message left by an earlier remap or reset.
            if (eng::UiLabel* p = v->prompt.get()) p->setText("");
            v->turnList(-v->listPage());  // from the first page on
            v->page->setActive(true);
        }
    });
    ui::button(e, sound, "Comfort", kCentre, {240, rowY(5)}, {440, kControl}, "comfort", "Comfort", [v] {
        if (v && v->comfortPage) v->comfortPage->setActive(true);
    });

    eng::GameObject* play = view.pages[1].get();
    percentRow(e, play, view, rowY(0), "ControlSize", "Button size", "control-size", &S::controlSize, 100, 150);
    percentRow(e, play, view, rowY(1), "ControlOpacity", "Button opacity", "control-opacity", &S::controlOpacity, 30,
               100);
    toggleRow(e, play, view, rowY(2), "LeftHanded", "Left-handed buttons", "left-handed", &S::leftHanded);
    view.preview = &buildTouchPreview(e, back);
    view.previewPage = 1;
    // Called once the preview and its page number are set, so that it also hides the preview
    // behind the first tab.
    view.showPage(0);

    // Both overlay pages are added to the backdrop after the box and the preview, and so come
    // later in the drawing order and cover them.
    buildControlsPage(e, back, view);
    buildComfortPage(e, back, view);
    // Handed back hidden: the caller shows the panel by activating the returned object.
    back.setActive(false);
    return back;
}

}  // namespace content
