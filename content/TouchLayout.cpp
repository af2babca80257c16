// The play buttons' plan and the component that applies it.
#include "content/TouchLayout.h"

#include <algorithm>
#include <cmath>

#include "content/PlayerRigParts.h"
#include "content/PlayerTuning.h"
#include "content/Widgets.h"
#include "engine/core/GameObject.h"
#include "game/extras/SettingsStore.h"

namespace content {

using namespace player;

PlayControlsPlan planPlayControls(eng::Vec2 canvas, float unitsPerCss, int sizePercent) {
    PlayControlsPlan p;
    // The reference sizes grow only where they would come out under the floor; the
    // player's size setting then scales whatever that gave.
    const float floorScale = std::max(1.0f, kPlayTargetCss * unitsPerCss / kPlayButtonHeight);
    const float s = floorScale * static_cast<float>(std::clamp(sizePercent, 100, 150)) / 100.0f;
    const float gap = std::max(kShapeButtonGap, kPlayGapCss * unitsPerCss);
    const float m = kCornerMargin;
    p.scale = s;
    p.gap = gap;
    p.jumpSize = {kJumpButtonWidth * s, kPlayButtonHeight * s};
    p.dashSize = {kDashButtonWidth * s, kPlayButtonHeight * s};
    p.shapeSize = {kShapeButton * s, kShapeButton * s};
    p.jumpPos = {-(m + p.jumpSize.x * 0.5f), m + p.jumpSize.y * 0.5f};
    p.dashPos = {m + p.dashSize.x * 0.5f, m + p.dashSize.y * 0.5f};
    p.dashTop = m + p.dashSize.y;
    const float shape = p.shapeSize.x;
    // In the floor band left of the jump button, where parts that dive into the floor
    // never pass; above it where the band has no room for both beside the dash button.
    const float rowLeft = m + p.jumpSize.x + 2 * gap + 2 * shape;  // from the right edge
    p.stacked = canvas.x - rowLeft < m + p.dashSize.x + gap;
    if (!p.stacked) {
        const float nearX = -(m + p.jumpSize.x + gap + shape * 0.5f);
        p.shapeSlots = {eng::Vec2{nearX - shape - gap, m + shape * 0.5f}, eng::Vec2{nearX, m + shape * 0.5f}};
        p.top = m + std::max(p.jumpSize.y, shape);
    } else {
        const float y = m + p.jumpSize.y + gap + shape * 0.5f;
        const float nearX = -(m + shape * 0.5f);
        p.shapeSlots = {eng::Vec2{nearX - shape - gap, y}, eng::Vec2{nearX, y}};
        p.top = y + shape * 0.5f;
    }
    return p;
}

namespace {
constexpr eng::Color kButtonBack{0.10f, 0.12f, 0.19f, 0.78f};

void place(eng::UiRect* r, eng::Vec2 size, eng::Vec2 pos) {
    if (!r) return;
    r->size = size;
    r->anchoredPosition = pos;
}
void collectLabels(eng::GameObject& obj, std::vector<std::pair<eng::Ref<eng::UiLabel>, float>>& out) {
    if (auto* l = obj.getComponent<eng::UiLabel>()) out.emplace_back(l, l->fontSize);
    for (eng::GameObject* c : obj.children())
        if (c) collectLabels(*c, out);
}
}  // namespace

eng::UiButton& playButton(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                          float width, std::string control, const char* glyph, const char* caption,
                          std::function<void()> onPress) {
    eng::UiButton& b = ui::button(e, parent, std::move(name), anchor, pos, {width, kPlayButtonHeight},
                                  std::move(control), "", std::move(onPress), kButtonBack);
    eng::GameObject& host = b.gameObject();
    host.getComponent<eng::UiImage>()->shape.cornerRadius = 0.3f;
    // The glyph over the upper two thirds, the caption under it.
    eng::UiLabel& g = ui::label(e, &host, "Glyph", {0.5f, 0.5f}, {0, 0}, {0, 0}, glyph, 70, style::kText,
                                eng::TextAlign::Center, true);
    ui::fill(g.gameObject(), {0.0f, 0.33f}, {1.0f, 0.94f});
    eng::UiLabel& c = ui::label(e, &host, "Caption", {0.5f, 0.5f}, {0, 0}, {0, 0}, caption, 30, style::kTextSoft,
                                eng::TextAlign::Center, true);
    ui::fill(c.gameObject(), {0.0f, 0.08f}, {1.0f, 0.40f});
    return b;
}

eng::UiButton& shapeButton(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 pos,
                           std::string control, int shape, std::function<void()> onPress) {
    eng::UiButton& b = ui::button(e, parent, std::move(name), {1.0f, 0.0f}, pos, {kShapeButton, kShapeButton},
                                  std::move(control), "", std::move(onPress), kButtonBack);
    eng::GameObject& host = b.gameObject();
    host.getComponent<eng::UiImage>()->shape.cornerRadius = 0.3f;
    eng::GameObject& icon = ui::rect(e, &host, "Icon", {0.5f, 0.5f}, {0, 0}, {0, 0});
    ui::fill(icon, {0.22f, 0.22f}, {0.78f, 0.78f});
    auto& img = icon.addComponent<eng::UiImage>();
    img.shape = figureLook(shape);
    img.shape.cornerRadius = 0.12f;
    return b;
}

void TouchControlsFit::onFrame() {
    const eng::UiRect* c = canvas.get();
    if (!c) return;
    const game::GameSettings& s = game::SettingsStore::current().values();
    const eng::Rect cr = canvasRect_.get(*c);
    const Key key{{cr.w, cr.h}, eng::Canvas::unitsPerCssPx(), s.controlSize, s.controlOpacity};
    if (key == key_) return;
    const PlayControlsPlan before = plan_;
    const bool first = key_.size < 0;
    if (first)
        for (auto& ref : {jump, dash, shapes[0], shapes[1], shapes[2]})
            if (eng::UiRect* r = ref.get()) collectLabels(r->gameObject(), labels_);
    key_ = key;
    plan_ = planPlayControls(key.canvas, key.unitsPerCss, key.size);
    const float alpha = static_cast<float>(std::clamp(key.opacity, 0, 100)) / 100.0f;
    // The left-handed layout mirrors jump and dash after this (it takes what is written
    // here as their right-handed home): they are placed from their own corners as ever.
    place(jump.get(), plan_.jumpSize, plan_.jumpPos);
    place(dash.get(), plan_.dashSize, plan_.dashPos);
    for (auto& ref : {jump, dash})
        if (eng::UiRect* r = ref.get()) r->groupAlpha = alpha;
    for (size_t i = 0; i < shapes.size(); ++i) {
        eng::UiRect* r = shapes[i].get();
        if (!r) continue;
        // The slot it stands in now: the nearer of the two it was given (the circle and
        // the triangle start in the far one, the square beside the jump button).
        size_t slot = i == 2 ? 1 : 0;
        if (!first) {
            const eng::Vec2 at = r->anchoredPosition;
            auto d = [&](eng::Vec2 q) { return std::hypot(at.x - q.x, at.y - q.y); };
            slot = d(before.shapeSlots[1]) < d(before.shapeSlots[0]) ? 1 : 0;
        }
        place(r, plan_.shapeSize, plan_.shapeSlots[slot]);
        r->groupAlpha = alpha;
    }
    for (auto& [label, base] : labels_)
        if (eng::UiLabel* l = label.get()) l->fontSize = base * plan_.scale;
    if (eng::UiRect* a = aboveDash.get()) a->anchoredPosition.y = plan_.dashTop + aboveDashGap;
}

}  // namespace content
