// The run's feedback: captions, level-ups, hit flashes, smash popups, the gauge hint.
#include "game/extras/RunFeedback.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/player/PlayerController.h"
#include "game/extras/SettingsStore.h"

namespace game {

namespace {
// Turns changes in the run's state into brief on-screen signals by comparing hit points and score
// with those of the frame before. onStart must come first: it builds the texts and takes the
// starting values. Level-ups arrive through an event instead and share one caption and countdown
// with the hazards. Whatever is triggered sets a time left, which the end of onFrame counts down
// while it moves, fades or hides the effect.
constexpr float kSmashScore = 30.0f;
void setShown(eng::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}
}  // namespace

void RunFeedback::onStart() {
    gm_ = GameManager::instance;
    // Indexed by level, so slots 0 and 1 stay empty.
    for (int level = 2; level <= 5; ++level) {
        levelPlain_[static_cast<size_t>(level)] = "Level " + std::to_string(level);
        levelFaster_[static_cast<size_t>(level)] = levelPlain_[static_cast<size_t>(level)] + " \u2014 faster";
    }
    for (int n = 1; n <= 3; ++n) smashTexts_[static_cast<size_t>(n)] = "+" + std::to_string(n * static_cast<int>(kSmashScore));
    // The caption gets room for its longest text now, not in the frame that first shows it.
    if (eng::UiLabel* label = caption.get()) {
        size_t longest = std::max(gravityText.size(), darknessText.size());
        for (const std::string& t : levelFaster_) longest = std::max(longest, t.size());
        for (const std::string& t : levelPlain_) longest = std::max(longest, t.size());
        label->reserveText(longest);
    }
    // Starting values, so that the first frame sees only real changes; against a zero, a run that
    // begins with 60 points would pop up "+60".
    if (GameManager* g = gm_.get()) {
        lastHp_ = g->hp;
        lastScore_ = g->gameScore;
        speedSeen_ = g->worldSpeed;
    }
    eng::Ref<RunFeedback> self = this;
    // The handler tests its Ref first, so an event raised once that Ref is empty does nothing.
    if (LevelSystem* ls = levels.get()) ls->levelup.subscribe([self] {
        if (self) self->onLevelUp();
    });
    setShown(captionBox.get(), false);
    if (popup) setShown(&popup->gameObject(), false);
    if (flash) flash->color.a = 0.0f;
    setShown(gaugeHint.get(), false);
}

// There is no queue: a new text replaces the one on show and restarts the full time.
void RunFeedback::showCaption(const std::string& text) {
    if (caption) caption->setText(text);
    setShown(captionBox.get(), true);
    captionLeft_ = captionSeconds;
}

void RunFeedback::onLevelUp() {
    GameManager* g = gm_.get();
    LevelSystem* ls = levels.get();
    if (!g || !ls) return;
    // Keeps the index inside the built lines; level 6 would show the line of level 5.
    const size_t level = static_cast<size_t>(std::clamp(ls->level, 2, 5));
    // The level system raises the world speed before it raises the event.
    showCaption(g->worldSpeed > speedSeen_ ? levelFaster_[level] : levelPlain_[level]);
    speedSeen_ = g->worldSpeed;
}

// The first active figure in array order wins. With none, index is left as the caller set it.
PlayerController* RunFeedback::activeFigure(int* index) const {
    for (int i = 0; i < 3; ++i) {
        PlayerController* p = figures[static_cast<size_t>(i)].get();
        if (p && p->gameObject().activeInHierarchy()) {
            if (index) *index = i;
            return p;
        }
    }
    return nullptr;
}

// World to screen pixels, then to canvas units. With a viewport 1080 pixels high and a half height
// of 5, a unit is 108 pixels; 2 units right of the camera is 216 pixels from the viewport's
// centre, or 144 canvas units at scale 1.5.
eng::Vec2 RunFeedback::canvasPointOf(eng::Vec3 world) const {
    eng::Camera* cam = camera.get();
    eng::Canvas* c = canvas.get();
    if (!cam || !c) return {};
    const eng::Vec2 screen = eng::Screen::size();
    const eng::Rect& vp = cam->viewport;
    const float vw = vp.w * screen.x, vh = vp.h * screen.y;
    const float ppu = vh / (2.0f * cam->halfHeight);
    const eng::Vec3 cp = cam->gameObject().position();
    const float px = vp.x * screen.x + vw * 0.5f + (world.x - cp.x) * ppu;
    const float py = vp.y * screen.y + vh * 0.5f + (world.y - cp.y) * ppu;
    const float s = c->scaleFactor(screen);
    return {px / s, py / s};
}

void RunFeedback::onFrame() {
    GameManager* g = gm_.get();
    if (!g) return;
    const float dt = engine().deltaTime();
    int index = 0;
    PlayerController* figure = activeFigure(&index);

    // The two hazards that change the rules for a while say so the first time they come.
    if (g->isgrEvent && !gravitySeen_) {
        gravitySeen_ = true;
        showCaption(gravityText);
    }
    // Tested after gravity, so if both begin in one frame the darkness text is the one left
    // showing.
    if (g->isvsEvent && !darknessSeen_) {
        darknessSeen_ = true;
        showCaption(darknessText);
    }

    // A heart lost: the figure flashes red (unless the player asked for less flashing).
    if (g->hp < lastHp_) {
        if (!SettingsStore::current().values().reducedFlashing) flashLeft_ = flashSeconds;
        flashFigure_ = index;
        // Counted even when the flash is turned off; a loss of two hearts in one frame is one hit.
        ++hits_;
    }
    lastHp_ = g->hp;

    // Smashes: nothing else adds a whole 30 points in one frame.
    const float gained = g->gameScore - lastScore_;
    lastScore_ = g->gameScore;
    // The added point absorbs rounding: 29.99 gives 1, 60.2 gives 2, and an ordinary frame's 0.05
    // gives 0.
    const int n = static_cast<int>((gained + 1.0f) / kSmashScore);
    if (n >= 1 && popup && figure) {
        smashes_ += n;
        popup->setText(smashTexts_[static_cast<size_t>(std::min(n, 3))]);
        setShown(&popup->gameObject(), true);
        eng::GameObject* look = looks[static_cast<size_t>(index)].get();
        // The 110 is added after the conversion, so the lift is in canvas units whatever the
        // camera's zoom.
        popupStart_ = canvasPointOf((look ? look : &figure->gameObject())->position()) + eng::Vec2{0, 110};
        popupLeft_ = popupSeconds;
    }
    // Follows the speed outside level-ups only, so onLevelUp can still compare with the value from
    // before the rise.
    if (!g->nowLevelUp) speedSeen_ = g->worldSpeed;

    // The first spent gauge of the run: say what fills it.
    if (!hintShown_ && figure && figure->dashCount < figure->maxdashCount) {
        hintShown_ = true;
        setShown(gaugeHint.get(), true);
        hintLeft_ = hintSeconds;
    }

    // The first test stops the countdown at zero, so the box is hidden once, not every frame.
    if (captionLeft_ > 0.0f && (captionLeft_ -= dt) <= 0.0f) setShown(captionBox.get(), false);
    if (hintLeft_ > 0.0f && (hintLeft_ -= dt) <= 0.0f) setShown(gaugeHint.get(), false);
    if (popupLeft_ > 0.0f) {
        popupLeft_ -= dt;
        if (popupLeft_ <= 0.0f) {
            setShown(&popup->gameObject(), false);
        } else if (auto* r = popup->gameObject().getComponent<eng::UiRect>()) {
            // Runs from 0 to 1: with 0.35 of 0.7 s left it is 0.5, a rise of 45 units.
            const float t = 1.0f - popupLeft_ / popupSeconds;
            r->setCanvasPosition(popupStart_ + eng::Vec2{0, popupRise * t});
        }
    }
    if (eng::SpriteRenderer* f = flash.get()) {
        if (flashLeft_ > 0.0f) {
            flashLeft_ = std::max(0.0f, flashLeft_ - dt);
            // Follows the figure that was hit, even if another becomes active meanwhile.
            if (eng::GameObject* look = looks[static_cast<size_t>(flashFigure_)].get()) f->gameObject().setPosition(look->position());
            f->color.a = flashAlpha * flashLeft_ / flashSeconds;
        } else if (f->color.a != 0.0f) {
            f->color.a = 0.0f;
        }
    }
}

void RunFeedback::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["RunFeedback"];
    // The label keeps its last text after hiding, so the box decides whether a caption is
    // reported.
    o["caption"] = captionBox && captionBox->activeSelf() && caption ? caption->text() : "";
    o["gravitySeen"] = gravitySeen_;
    o["darknessSeen"] = darknessSeen_;
    o["smashes"] = smashes_;
    o["hits"] = hits_;
    o["gaugeHintShown"] = hintShown_;
}

}  // namespace game
