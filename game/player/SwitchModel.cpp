// Shape selection: start sequence, the three switches, the figure swap and the cooldown.
#include "game/player/SwitchModel.h"

#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/save/DataManager.h"
#include "game/run/GameManager.h"
#include "game/sound/SoundManger.h"

namespace game {

namespace {
constexpr eng::Vec3 kDropInPoint{-3.0f, 5.0f, 0.0f};
// The index into this table is the shape number used throughout: 0 circle, 1 triangle, 2 square.
// `objs`, `buttons`, `modelIndex` and `offIndex` all follow it.
constexpr std::string_view kSwitchLines[3] = {"Switch Model to Circle", "Switch Model to Triangle",
                                              "Switch Model to Square"};
}  // namespace

void SwitchModel::onStart() {
    gm = GameManager::instance;
    sm = SoundManger::instance;
    canSwitch = true;
    delayTime = 0.0f;
    startRoutine(StartDelay());
    // Without any progress the triangle and the square are still locked.
    int progress = DataManager::instance ? DataManager::instance->saveData.gameProgress : 0;
    // A missing save store counts as progress 0, so it locks both shapes too.
    if (progress <= 0) {
        if (buttons[1]) buttons[1]->gameObject().setActive(false);
        if (buttons[2]) buttons[2]->gameObject().setActive(false);
    }
}

// The field stays empty for 0.5 s, then 0.3 s more, so the circle drops in about 0.8 s after the
// start.
eng::Routine SwitchModel::StartDelay() {
    co_await delay;
    for (auto& o : objs)
        if (o) o->setActive(false);
    // Despite its name, this touches no alpha: it switches the objects behind `shapes2` off here
    // and on again below.
    if (gm) gm->ColorAReset(0);
    co_await delay2;
    if (objs[0]) {
        objs[0]->setActive(true);
        objs[0]->setPosition(kDropInPoint);
    }
    if (gm) gm->ColorAReset(1);
    if (loadingUi) loadingUi->setActive(false);
    startDone_ = true;
}

void SwitchModel::SwitchCircle() { Switch(0); }
void SwitchModel::SwitchTriangle() { Switch(1); }
void SwitchModel::SwitchSquare() { Switch(2); }

void SwitchModel::Switch(int k) {
    // `ResetObj` uses `gm` without a check of its own and relies on this test.
    if (!gm || gm->nowDash || !canSwitch || gm->isPause || gm->playerDie) return;
    if (sm) sm->PlayEffect(Sfx::Switch);
    startRoutine(SwitchDelay());
    eng::Log::info(kSwitchLines[k]);
    // The button of the shape being left takes the slot of the button just pressed.
    if (offIndex >= 0 && offIndex < 3 && buttons[static_cast<size_t>(offIndex)] && buttons[static_cast<size_t>(k)]) {
        // This must run before `ResetObj`, which overwrites `offIndex`. Going from circle (0) to
        // square (2), the circle's button moves into the square's slot and is shown, then
        // `ResetObj` hides the square's button.
        eng::GameObject& left = buttons[static_cast<size_t>(offIndex)]->gameObject();
        eng::UiRect* from = left.getComponent<eng::UiRect>();
        eng::UiRect* to = buttons[static_cast<size_t>(k)]->gameObject().getComponent<eng::UiRect>();
        if (from && to) from->setCanvasPosition(to->canvasPosition());
        left.setActive(true);
    }
    ResetObj(k);
    // `modelIndex` is 2 by now, so `NowPos` reads the square just placed and the gap is added a
    // second time: with the old figure at y 1, the square is at 2 and its holder is set to 3.
    if (k == 2 && objs[2]) {
        if (eng::GameObject* holder = objs[2]->child(0)) {
            eng::Vec2 p = NowPos() + gap;
            holder->setPosition({p.x, p.y, 0.0f});
        }
    }
}

void SwitchModel::ResetObj(int n) {
    gm->HpCheck();
    if (objs[1]) objs[1]->setEulerAngles({0.0f, 0.0f, 0.0f});
    if (objs[2])
        if (eng::GameObject* holder = objs[2]->child(0)) holder->setEulerAngles({0.0f, 0.0f, 0.0f});
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* o = objs[static_cast<size_t>(i)].get();
        if (!o) continue;
        if (i == n) {
            o->setActive(true);
            eng::Vec2 p = NowPos() + gap;  // still the old figure's place: modelIndex moves below
            o->setPosition({p.x, p.y, 0.0f});
            if (buttons[static_cast<size_t>(n)]) buttons[static_cast<size_t>(n)]->gameObject().setActive(false);
            // Both indices change only when the new figure exists; with a missing one they keep
            // naming the old shape.
            gm->modelIndex = n;
            offIndex = n;
        } else {
            o->setActive(false);
        }
    }
}

// Any index other than 1 or 2 reads the circle; a missing figure gives the origin.
eng::Vec2 SwitchModel::NowPos() const {
    int m = gm ? gm->modelIndex : 0;
    const eng::GameObject* o = (m == 2 ? objs[2] : m == 1 ? objs[1] : objs[0]).get();
    return o ? o->position().xy() : eng::Vec2{};
}

eng::Routine SwitchModel::SwitchDelay() {
    canSwitch = false;
    delayTime = kCooldown;
    for (auto& t : texts)
        if (t) t->gameObject().setActive(true);
    while (delayTime > 0.0f) {
        // The step is taken before the text is built, so the count opens at 3, not 4: 4.0 less
        // 0.016 is 3.984, shown as 3. A last step slightly below zero, such as -0.01, still shows
        // 0.
        delayTime -= engine().deltaTime();
        // Whole seconds left, truncated toward zero; same text keeps the cached label.
        char buf[16];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<int>(delayTime));
        std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
        for (auto& t : texts)
            if (t) t->setText(text);
        co_await eng::nextFrame;
    }
    for (auto& t : texts)
        if (t) t->gameObject().setActive(false);
    canSwitch = true;
    delayTime = 0.0f;
}

void SwitchModel::dumpState(nlohmann::ordered_json& root) const {
    root["SwitchModel"] = {{"canSwitch", canSwitch}, {"delayTime", delayTime}, {"offIndex", offIndex}};
}

}  // namespace game
