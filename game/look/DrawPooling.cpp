// The trail's segment pool: made at start, lowest free segment first, grown on demand.
#include "game/look/DrawPooling.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/look/DrawColor.h"
#include "game/run/GameManager.h"

namespace game {

// Both vectors grow by one entry on each call, and a null DrawColor is still pushed, because the
// other methods use one index for a segment and its DrawColor. Skipping the null would shift all
// later pairs.
eng::GameObject& DrawPooling::MakeSegment() {
    eng::GameObject& seg = engine().instantiate(drawPrefab, &gameObject());
    DrawColor* dc = seg.getComponent<DrawColor>();
    drawPrefabs.push_back(&seg);
    drawcolor.push_back(dc);
    if (dc) {
        eng::GameObject* first = seg.child(0);
        dc->_color = first ? first->getComponent<eng::SpriteRenderer>() : nullptr;
    }
    return seg;
}

void DrawPooling::onStart() {
    gm = GameManager::instance;
    if (!drawPrefab) {
        eng::Log::warn("DrawPooling has no segment template; no trail is drawn.");
        return;
    }
    // Room for a long run's growth without reallocating in the middle of play.
    drawPrefabs.reserve(32);
    drawcolor.reserve(32);
    for (int i = 0; i < kStartSegments; ++i) MakeSegment().setActive(false);
}

// The flag goes up before the template check, so isDraw is set even when no segment can be shown.
void DrawPooling::SetDraw() {
    if (gm) gm->isDraw = true;
    if (!drawPrefab) return;
    eng::SpriteRenderer* paint = nullptr;
    bool found = false;
    for (size_t i = 0; i < drawPrefabs.size() && !found; ++i) {
        eng::GameObject* seg = drawPrefabs[i].get();
        // A destroyed segment keeps its slot as an empty reference, so the search steps over it
        // just as it does over one in use.
        if (!seg || seg->activeSelf()) continue;
        found = true;
        seg->setActive(true);
        seg->setPosition(startpos);
        paint = drawcolor[i] ? drawcolor[i]->_color.get() : nullptr;
    }
    if (!found) {
        // Every segment is out: the pool grows by one and never shrinks.
        eng::GameObject& seg = MakeSegment();
        seg.setActive(true);
        seg.setPosition(startpos);
        paint = drawcolor.back() ? drawcolor.back()->_color.get() : nullptr;
    }
    // An index outside the colour list leaves the segment with the colour it already had. With
    // four colours, 0 to 3 are painted and 4 or -1 changes nothing.
    if (paint && gm && gm->modelIndex >= 0 && gm->modelIndex < static_cast<int>(gm->colors.size()))
        paint->color = gm->colors[static_cast<size_t>(gm->modelIndex)];
}

// Only raises noDraw on the active segments. Free ones are left alone, so a segment waiting in the
// pool is not marked as released.
void DrawPooling::MoveDraw() {
    if (gm) gm->isDraw = false;
    for (size_t i = 0; i < drawPrefabs.size(); ++i) {
        eng::GameObject* seg = drawPrefabs[i].get();
        if (!seg) {
            eng::Log::warn("Trail segment " + std::to_string(i) + " has been destroyed; it is skipped.");
            continue;
        }
        if (seg->activeSelf() && drawcolor[i]) drawcolor[i]->noDraw = true;
    }
}

// Free segments show up in poolSize alone: ten segments with three active, two of them released,
// give poolSize 10, drawing 1, released 2.
void DrawPooling::dumpState(nlohmann::ordered_json& root) const {
    int drawing = 0, released = 0;
    for (size_t i = 0; i < drawPrefabs.size(); ++i) {
        const eng::GameObject* seg = drawPrefabs[i].get();
        if (!seg || !seg->activeSelf() || !drawcolor[i]) continue;
        if (drawcolor[i]->noDraw) ++released;
        else ++drawing;
    }
    root["DrawPooling"] = {{"poolSize", drawPrefabs.size()}, {"drawing", drawing}, {"released", released}};
}

}  // namespace game
