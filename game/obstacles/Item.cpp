// Item: the pickup's straight drift to x = -12 and its end there.
#include "game/obstacles/Item.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/run/GameManager.h"

namespace game {

namespace {
// Made with the program, not by the first pickup of a run (inside its frame).
std::vector<Item*> g_live = [] {
    std::vector<Item*> r;
    r.reserve(32);  // a handful are ever on the field at once
    return r;
}();

std::vector<Item*>& liveList() { return g_live; }
}  // namespace

const std::vector<Item*>& Item::live() { return liveList(); }

void Item::onEnable() { liveList().push_back(this); }

void Item::onDisable() {
    auto& v = liveList();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void Item::onStart() { targetPos = {-12.0f, gameObject().position().y, 0.0f}; }

void Item::onFrame() {
    GameManager* g = GameManager::instance.get();
    float ws = g ? g->worldSpeed : 0.0f;
    float d = ws * speed * engine().deltaTime();
    gameObject().setPosition(eng::moveTowards(gameObject().position(), targetPos, d));
    if (gameObject().position().x <= targetPos.x) engine().destroy(&gameObject());
}

}  // namespace game
