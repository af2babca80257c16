// Clear shapes: the outlines, teeth, rings and the dimmed backdrop of the colour-blind drawing.
#include "game/extras/ClearShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "game/extras/SettingsStore.h"
#include "game/run/Tag.h"

namespace game {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kRadians = kPi / 180.0f;
constexpr int kMostPickups = 16;  // on the field at once; more only share a ring

bool harmful(Tag t) { return t == Tag::Obstacle || t == Tag::Die || t == Tag::HoleTrap || t == Tag::Ice; }
bool pickup(Tag t) { return t == Tag::HItem || t == Tag::SDashItem; }

eng::Vec2 turned(eng::Vec2 v, float degrees) {
    const float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A renderer's shape as it lies in the world: its shape at world size, where its pivot is
// and how far it is turned. Textures are marked by their rectangle.
struct Placed {
    eng::SpriteShape shape;
    eng::Vec3 at;
    float degrees = 0.0f;
};

Placed place(const eng::SpriteRenderer& r) {
    const eng::GameObject& o = r.gameObject();
    const eng::Vec3 scale = o.lossyScale();
    Placed p;
    p.shape = r.sprite;
    if (p.shape.kind == eng::ShapeKind::Texture) {
        p.shape.kind = eng::ShapeKind::Rect;
        p.shape.texture = 0;
    }
    p.shape.outline = 0.0f;
    p.shape.size = {r.sprite.size.x * std::abs(scale.x), r.sprite.size.y * std::abs(scale.y)};
    p.at = o.position();
    p.degrees = o.worldRotationZ();
    // The shapes are symmetric left to right; upside down is half a turn.
    if (scale.y < 0.0f) {
        p.degrees += 180.0f;
        p.shape.pivot = {1.0f - p.shape.pivot.x, 1.0f - p.shape.pivot.y};
    }
    return p;
}

// The shape grown by `by` on every side (corners and all) and drawn as an outline `thick`
// wide at its outer edge; the pivot keeps its place on the shape.
void outline(eng::WorldPainter& painter, const Placed& p, float by, float thick, eng::Color colour) {
    eng::SpriteShape s = p.shape;
    // A triangle's sides lie slanted: its box grows by more for the sides to move out by `by`.
    const float grow = s.kind == eng::ShapeKind::Triangle ? by * 1.8f : by;
    s.size = {s.size.x + 2.0f * grow, s.size.y + 2.0f * grow};
    s.cornerRadius += grow;
    s.outline = thick;
    if (!painter.useShape(s)) return;
    const eng::Vec2 shift = turned({grow * (2.0f * s.pivot.x - 1.0f), grow * (2.0f * s.pivot.y - 1.0f)}, p.degrees);
    painter.copy({p.at.x + shift.x, p.at.y + shift.y, p.at.z}, p.degrees, 1.0f, colour);
}

// The shape's corners (its box's for rounded ones), counter-clockwise, in world units from
// its pivot before the turn, grown by `by`. Circles have none.
int corners(const Placed& p, float by, eng::Vec2 (&out)[12]) {
    const eng::SpriteShape& s = p.shape;
    const float grow = s.kind == eng::ShapeKind::Triangle ? by * 1.8f : by;
    const float w = s.size.x + 2.0f * grow, h = s.size.y + 2.0f * grow;
    const float px = s.pivot.x, py = s.pivot.y;
    auto at = [&](float u, float v) {
        return eng::Vec2{(u - px) * w + grow * (2.0f * px - 1.0f), (v - py) * h + grow * (2.0f * py - 1.0f)};
    };
    int n = 0;
    switch (s.kind) {
        case eng::ShapeKind::Triangle:
            out[n++] = at(0, 0);
            out[n++] = at(1, 0);
            out[n++] = at(0.5f, 1);
            break;
        case eng::ShapeKind::Polygon: {
            const int sides = std::clamp(s.sides, 3, 12);
            for (int i = 0; i < sides; ++i) {
                const float a = kPi * 0.5f + 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
                out[n++] = at(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
            }
            break;
        }
        case eng::ShapeKind::Circle:
            break;
        default:
            out[n++] = at(0, 0);
            out[n++] = at(1, 0);
            out[n++] = at(1, 1);
            out[n++] = at(0, 1);
            break;
    }
    return n;
}

}  // namespace

void ClearShapes::onEnable() {
    dimmer_.owner = this;
    eng::WorldDrawable::add(this);
    eng::WorldDrawable::add(&dimmer_);
}

void ClearShapes::onDisable() {
    eng::WorldDrawable::remove(this);
    eng::WorldDrawable::remove(&dimmer_);
}

bool ClearShapes::drawnNow() const { return SettingsStore::current().values().clearShapes; }

void ClearShapes::dimBackdrop(eng::WorldPainter& painter) const {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const eng::Vec2 screen = eng::Screen::size();
    const float aspect = screen.y > 0.0f && cam->viewport.h > 0.0f
                             ? (cam->viewport.w * screen.x) / (cam->viewport.h * screen.y)
                             : 16.0f / 9.0f;
    eng::SpriteShape cover;
    cover.kind = eng::ShapeKind::Rect;
    // A margin round the view: the camera shakes in an earthquake.
    cover.size = {2.0f * cam->halfHeight * aspect + 4.0f, 2.0f * cam->halfHeight + 4.0f};
    if (!painter.useShape(cover)) return;
    painter.copy(cam->gameObject().position(), 0.0f, 1.0f, dark.withAlpha(backdropDim));
}

void ClearShapes::markHarmful(eng::WorldPainter& painter, const eng::SpriteRenderer& r) const {
    const Placed p = place(r);
    const float a = std::min(1.0f, r.color.a);
    outline(painter, p, line + band, band, dark.withAlpha(a));
    outline(painter, p, line, line, light.withAlpha(a));

    // Teeth on the dark band, pointing out: a dark one with a light one inside it.
    const float base = line + band;
    eng::SpriteShape tooth;
    tooth.kind = eng::ShapeKind::Triangle;
    tooth.pivot = {0.5f, 0.0f};
    tooth.size = {toothSize, toothSize};
    eng::SpriteShape inner = tooth;
    inner.size = {toothSize * 0.5f, toothSize * 0.5f};
    // Where each tooth stands (pivot relative, before the turn) and which way it points.
    struct Spot {
        eng::Vec2 at;
        float degrees;
    };
    Spot spots[48];
    int count = 0;
    eng::Vec2 pts[12];
    const int n = corners(p, base, pts);
    if (n == 0) {
        const float rx = p.shape.size.x * 0.5f + base, ry = p.shape.size.y * 0.5f + base;
        const eng::Vec2 centre{(0.5f - p.shape.pivot.x) * p.shape.size.x, (0.5f - p.shape.pivot.y) * p.shape.size.y};
        const float around = 2.0f * kPi * std::sqrt((rx * rx + ry * ry) * 0.5f);
        const int teeth = std::clamp(static_cast<int>(around / toothSpacing), 6, 48);
        for (int i = 0; i < teeth; ++i) {
            const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(teeth);
            const eng::Vec2 normal{std::cos(t) / rx, std::sin(t) / ry};
            spots[count++] = {{centre.x + rx * std::cos(t), centre.y + ry * std::sin(t)},
                              std::atan2(normal.y, normal.x) / kRadians - 90.0f};
        }
    } else {
        for (int i = 0; i < n && count < 48; ++i) {
            const eng::Vec2 from = pts[i], to = pts[(i + 1) % n];
            const eng::Vec2 edge{to.x - from.x, to.y - from.y};
            const float length = std::sqrt(edge.x * edge.x + edge.y * edge.y);
            if (length < toothSize) continue;
            const int teeth = std::max(1, static_cast<int>(length / toothSpacing));
            // Counter-clockwise corners: the outside lies to the right of each edge.
            const float degrees = std::atan2(-edge.x, edge.y) / kRadians - 90.0f;
            for (int k = 0; k < teeth && count < 48; ++k) {
                const float f = (static_cast<float>(k) + 0.5f) / static_cast<float>(teeth);
                spots[count++] = {{from.x + edge.x * f, from.y + edge.y * f}, degrees};
            }
        }
    }
    for (const eng::SpriteShape* shape : {&tooth, &inner}) {
        if (!painter.useShape(*shape)) return;
        const eng::Color c = shape == &tooth ? dark.withAlpha(a) : light.withAlpha(a);
        for (int i = 0; i < count; ++i) {
            const eng::Vec2 w = turned(spots[i].at, p.degrees);
            painter.copy({p.at.x + w.x, p.at.y + w.y, p.at.z}, p.degrees + spots[i].degrees, 1.0f, c);
        }
    }
}

void ClearShapes::markFigure(eng::WorldPainter& painter, const eng::SpriteRenderer& r) const {
    const Placed p = place(r);
    outline(painter, p, line * 1.5f + band * 0.6f, band * 0.6f, dark);
    outline(painter, p, line * 1.5f, line * 1.5f, light);
}

void ClearShapes::ring(eng::WorldPainter& painter, eng::Vec3 centre, float alpha) const {
    eng::SpriteShape s;
    s.kind = eng::ShapeKind::Circle;
    s.size = {ringDiameter + 2.0f * band, ringDiameter + 2.0f * band};
    s.outline = band;
    if (painter.useShape(s)) painter.copy(centre, 0.0f, 1.0f, dark.withAlpha(alpha));
    s.size = {ringDiameter, ringDiameter};
    s.outline = ringLine;
    if (painter.useShape(s)) painter.copy(centre, 0.0f, 1.0f, light.withAlpha(alpha));
}

void ClearShapes::drawWorld(eng::WorldPainter& painter) const {
    const eng::GameObject* ringed[kMostPickups];
    int rings = 0;
    for (const eng::SpriteRenderer* r : eng::SpriteRenderer::all()) {
        // Faded and hidden parts, and the soft glows round things, wear nothing.
        if (r->color.a < 0.5f) continue;
        const eng::GameObject& o = r->gameObject();
        if (harmful(tagOf(o))) {
            markHarmful(painter, *r);
            continue;
        }
        // A pickup's shapes sit on its icon, a child of the tagged root: one ring a pickup.
        const eng::GameObject* root = o.parent() ? o.parent()->parent() : nullptr;
        if (!root || !pickup(tagOf(*root))) continue;
        if (std::find(ringed, ringed + rings, root) != ringed + rings) continue;
        if (rings < kMostPickups) ringed[rings++] = root;
        ring(painter, root->position(), 1.0f);
    }
    for (const eng::Ref<eng::SpriteRenderer>& f : figures)
        if (const eng::SpriteRenderer* r = f.get(); r && r->enabled() && r->gameObject().activeInHierarchy() &&
                                                     r->color.a >= 0.5f)
            markFigure(painter, *r);
}

}  // namespace game
