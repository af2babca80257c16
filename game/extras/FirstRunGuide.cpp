// The first-run guide: teaching lines at their moments, remembered in the settings.
#include "game/extras/FirstRunGuide.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"
#include "game/obstacles/Item.h"
#include "game/obstacles/Obstacle.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/screen/SD_scripts.h"
#include "game/extras/SettingsStore.h"

namespace game {

// Teaches four lines, one at a time. Each frame onFrame counts down the line on show, marks in
// due_ the lines whose moment has come and, once nothing is showing, hands one to show, which
// marks it seen and stores its flag. The obstacle line, index 1, goes ahead of the others, timed
// by secondsToFirstObstacle. onStart has to fill gm_ and seen_ first, and it disables the
// component when nothing is left to teach.
void FirstRunGuide::onStart() {
    gm_ = GameManager::instance;
    SettingsStore& store = SettingsStore::current();
    bool all = true;
    for (int i = 0; i < kLines; ++i) {
        seen_[static_cast<size_t>(i)] = store.flag(kSeenFlags[static_cast<size_t>(i)]);
        all = all && seen_[static_cast<size_t>(i)];
    }
    if (box) box->setActive(false);
    // setLineText indexes Texts without a size check, so a missing or short table turns the guide
    // off here.
    if (all || !dialog || dialog->Texts.size() < kLines) setEnabled(false);  // nothing left to teach
}

bool FirstRunGuide::obstacleInView() const {
    ObstacleManager* s = spawner.get();
    if (!s) return false;
    for (const eng::Ref<eng::GameObject>& g : s->obstacles)
        if (g && g->activeInHierarchy() && g->position().x < inViewX) return true;
    return false;
}

bool FirstRunGuide::pickupInView() const {
    for (const Item* item : Item::live())
        if (item->gameObject().position().x < inViewX) return true;
    return false;
}

const PlayerController* FirstRunGuide::figure() const {
    for (const eng::Ref<PlayerController>& p : figures)
        if (p && p->gameObject().activeInHierarchy()) return p.get();
    return nullptr;
}

bool FirstRunGuide::gaugeFull() const {
    const PlayerController* p = figure();
    return p && p->dashCount >= p->maxdashCount;
}

float FirstRunGuide::secondsToFirstObstacle() const {
    constexpr float kNever = 1e6f;
    const ObstacleManager* s = spawner.get();
    const PlayerController* p = figure();
    const GameManager* g = gm_.get();
    if (!s || !p || !g) return kNever;
    const float touch = p->gameObject().position().x + reachAhead;
    // The lower limit keeps a stopped world from causing a division by zero below.
    const float world = std::max(g->worldSpeed, 0.01f);
    float best = kNever;
    bool any = false;
    for (size_t i = 0; i < s->obstacles.size() && i < s->_obstacles.size(); ++i) {
        const eng::GameObject* go = s->obstacles[i].get();
        const Obstacle* ob = s->_obstacles[i].get();
        if (!go || !ob || !go->activeInHierarchy()) continue;
        any = true;
        // An obstacle slower than fastestSpeed is judged at fastestSpeed, so the estimate errs on
        // the early side. With touch at -4, an obstacle at x 11, a speed of 10 and a world speed
        // of 1.5, it gives 15 / 15 = 1 second.
        const float speed = std::max(ob->objSpeed, fastestSpeed) * world;
        best = std::min(best, std::max(0.0f, go->position().x - touch) / speed);
    }
    if (any) return best;
    // With no active obstacle, the estimate is the rest of the spawn wait plus the trip from the
    // spawner's own position.
    const float wait = std::max(0.0f, s->spawnCool - s->spawnTime);
    return wait + std::max(0.0f, s->gameObject().position().x - touch) / (fastestSpeed * world);
}

void FirstRunGuide::keepUnder() {
    eng::UiRect* slot = under.get();
    eng::UiRect* own = box ? box->getComponent<eng::UiRect>() : nullptr;
    if (!slot || !own) return;
    // Measures from centre to centre: a slot at y -100 and 60 high, a gap of 16 and a box 40 high
    // give -100 - 30 - 16 - 20 = -166.
    own->anchoredPosition.y = slot->anchoredPosition.y - slot->size.y * 0.5f - gap - own->size.y * 0.5f;
}

void FirstRunGuide::show(int index) {
    keepUnder();
    showing_ = index;
    left_ = lineSeconds;
    // Marked as the line appears, not as it ends, so a line cut short does not come back.
    seen_[static_cast<size_t>(index)] = true;
    due_[static_cast<size_t>(index)] = false;
    setLineText();
    if (box) box->setActive(true);
    SettingsStore::current().setFlag(kSeenFlags[static_cast<size_t>(index)]);
}

void FirstRunGuide::setLineText() {
    if (!line || showing_ < 0) return;
    device_ = engine().controls().lastDevice();
    std::string text = wording ? wording(showing_, device_) : std::string();
    line->setText(text.empty() ? dialog->Texts[static_cast<size_t>(showing_)].scripts : text);
}

void FirstRunGuide::onFrame() {
    GameManager* g = gm_.get();
    if (!g) return;
    const float dt = engine().deltaTime();
    if (showing_ >= 0) {
        keepUnder();
        if (engine().controls().lastDevice() != device_) setLineText();  // the player picked up another device
        left_ -= dt;
        if (left_ <= 0.0f) {
            showing_ = -1;
            if (box) box->setActive(false);
        }
    }
    // Placed after the countdown, so a line already on show still runs out after a death, while
    // runTime_ stands still.
    if (g->playerDie) return;  // no new lines over a death or the game-over panel
    runTime_ += dt;

    // Note every line whose moment has come; the first waiting one shows when the line on
    // show is done.
    const bool obstacle = obstacleInView();
    if (!seen_[0] && runTime_ >= welcomeAfter) due_[0] = true;
    if (!seen_[1]) {
        // With the default times the line is due at 3 seconds or less. While the welcome is
        // waiting the limit is 4.5 + 2.5 + 0.5 = 7.5, as the welcome would hold the box for 4.5
        // seconds first.
        const float ahead = secondsToFirstObstacle();
        // The welcome would still be on show when the obstacle line must be: the obstacle
        // line goes first, and a welcome on show gives way to it.
        if (obstacle || ahead <= leadSeconds + leadMargin || (due_[0] && ahead <= lineSeconds + leadSeconds + leadMargin))
            due_[1] = true;
        // Clearing showing_ lets show(1) replace the welcome in this same frame.
        if (due_[1] && showing_ == 0) showing_ = -1;
    }
    if (!seen_[2] && seen_[1] && showing_ != 1 && obstacle && gaugeFull()) due_[2] = true;
    if (!seen_[3] && pickupInView()) due_[3] = true;
    if (showing_ >= 0) return;
    if (due_[1]) {
        show(1);  // what is about to hit the figure comes before anything else
        return;
    }
    // Among the rest, the lowest index goes first; the others stay due for a later frame.
    for (int i = 0; i < kLines; ++i)
        if (due_[static_cast<size_t>(i)]) {
            show(i);
            return;
        }
}

void FirstRunGuide::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["FirstRunGuide"];
    o["showing"] = showing_;
    auto seen = nlohmann::ordered_json::array();
    for (bool b : seen_) seen.push_back(b);
    o["seen"] = std::move(seen);
}

}  // namespace game
