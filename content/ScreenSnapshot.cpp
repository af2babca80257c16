// The screen snapshot: the canvases walked as the painter draws them, the world through
// the main camera as the renderer maps it.
#include "content/ScreenSnapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPainter.h"
#include "game/obstacles/Item.h"

namespace content {

namespace {

// Turns the live scene into rectangles in surface pixels, and those into JSON. Two walks fill the
// snapshot: walkUi goes down each canvas, handing its rectangle and path on to the children, and
// walkParts goes down the world objects, gathering sprite corners into a Bounds that WorldView
// maps and clips to the camera's viewport. Pickups follow from their own live list. The snapshot
// keeps plain pointers to labels, so those are good only while the labels exist.
constexpr float kOpaqueAlpha = 0.5f;
// These tags select what walkParts reports and also stop addVisuals at a nested part, so a new
// kind of part has to be added here to get a rectangle of its own.
constexpr std::array<std::string_view, 5> kPartTags{"Obstacle", "HoleTrap", "Die", "Up", "Ice"};

bool isPartTag(const std::string& tag) {
    return std::find(kPartTags.begin(), kPartTags.end(), tag) != kPartTags.end();
}

// Canvas units (origin lower-left) to surface pixels (origin top-left).
eng::Rect canvasToSurface(eng::Rect r, float s, float screenH) {
    // The result starts at the upper edge, so the height is added before the flip: at scale 2 on a
    // screen 1000 pixels high, y 10 and h 40 give 1000 - 50 * 2 = 900.
    return {r.x * s, screenH - (r.y + r.h) * s, r.w * s, r.h * s};
}

// Joins the texts of the active direct children with spaces, so a button with a symbol and a
// caption reads as both. Labels deeper down are not looked at.
std::string buttonText(const eng::GameObject& obj) {
    std::string text;
    for (const eng::GameObject* child : obj.children()) {
        if (!child || !child->activeInHierarchy()) continue;
        if (const auto* l = child->getComponent<eng::UiLabel>(); l && !l->text().empty()) {
            if (!text.empty()) text += ' ';
            text += l->text();
        }
    }
    return text;
}

void walkUi(const eng::GameObject& obj, eng::Rect parent, const std::string& parentPath, float s, float screenH,
            std::vector<ScreenElement>& out) {
    if (!obj.activeInHierarchy()) return;
    const auto* ur = obj.getComponent<eng::UiRect>();
    // An object without a UiRect passes its parent's rectangle on unchanged, so its children are
    // still placed, though it gets no entry itself.
    const eng::Rect r = ur ? ur->rectIn(parent) : parent;
    const std::string path = parentPath.empty() ? obj.name : parentPath + "/" + obj.name;
    if (ur) {
        const auto* button = obj.getComponent<eng::UiButton>();
        const auto* image = obj.getComponent<eng::UiImage>();
        const auto* slider = obj.getComponent<eng::UiSlider>();
        const auto* label = obj.getComponent<eng::UiLabel>();
        auto on = [](const eng::Component* c) { return c && c->isActiveAndEnabled(); };
        const bool imageShown = on(image) && image->color.a > 0.0f;
        const bool labelShown = on(label) && !label->text().empty() && label->color().a > 0.0f;
        if (on(button) || on(slider) || labelShown || imageShown) {
            ScreenElement el;
            el.name = path;
            // One object may carry several of these components, and the first match wins: a button
            // with a filled image is a "button", not an "image".
            el.kind = on(button) ? "button" : on(slider) ? "slider" : labelShown ? "label" : "image";
            el.rect = canvasToSurface(r, s, screenH);
            el.text = labelShown ? label->text() : on(button) ? buttonText(obj) : std::string();
            // An image drawn with an outline width does not count as a fill, whatever its alpha. A
            // slider counts through its back colour.
            el.opaque = (imageShown && image->color.a >= kOpaqueAlpha && image->shape.outline <= 0.0f) ||
                        (on(slider) && slider->backColor.a >= kOpaqueAlpha);
            // A button with no action bound is reported as not interactable even when its flag is
            // on.
            el.interactable = on(button) && button->interactable && static_cast<bool>(button->onPress);
            el.blocksTouches = on(image) && image->blocksTouches;
            el.label = labelShown ? label : nullptr;
            el.pixelsPerUnit = s;
            out.push_back(std::move(el));
        }
    }
    for (const eng::GameObject* child : obj.children())
        if (child) walkUi(*child, r, path, s, screenH, out);
}

struct Bounds {
    // Starts inside out, so the first point sets all four sides. If nothing is added, the box
    // stays inverted and WorldView::clip returns false for it.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool empty() const { return x1 < x0; }
    void add(eng::Vec2 p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
};

// The main camera's map from world units to surface pixels, as the renderer draws it.
struct WorldView {
    float left = 0, top = 0, w = 0, h = 0, ppu = 0, cx = 0, cy = 0;
    bool valid = false;
    eng::Vec2 toSurface(float x, float y) const { return {left + w * 0.5f + (x - cx) * ppu, top + h * 0.5f - (y - cy) * ppu}; }
    // What of a drawn extent shows through the viewport; false when nothing does.
    bool clip(Bounds& b) const {
        b.x0 = std::max(b.x0, left);
        b.y0 = std::max(b.y0, top);
        b.x1 = std::min(b.x1, left + w);
        b.y1 = std::min(b.y1, top + h);
        return b.x1 > b.x0 && b.y1 > b.y0;
    }
};

WorldView mainView(float W, float H) {
    WorldView v;
    const eng::Camera* cam = eng::Camera::main();
    // Written as a negated comparison so that a NaN half height is refused too. The view stays
    // invalid and the snapshot then lists no world things.
    if (!cam || !(cam->halfHeight > 0.0f)) return v;
    const eng::Rect& vp = cam->viewport;
    // Edges are rounded, not sizes: a viewport from 0.25 to 0.75 of 1001 pixels runs from 250 to
    // 751 and is 501 wide.
    auto px = [](float f, float size) { return static_cast<float>(std::lround(std::clamp(f, 0.0f, 1.0f) * size)); };
    const float x0 = px(vp.x, W), x1 = px(vp.x + vp.w, W);
    const float y0 = px(vp.y, H), y1 = px(vp.y + vp.h, H);
    if (x1 <= x0 || y1 <= y0) return v;
    v.left = x0;
    // The viewport counts from the bottom and the surface from the top, so the upper edge y1 gives
    // the top.
    v.top = H - y1;
    v.w = x1 - x0;
    v.h = y1 - y0;
    // The viewport's height shows twice the half height: 1080 pixels at a half height of 5 make
    // 108 pixels per unit.
    v.ppu = v.h / (2.0f * cam->halfHeight);
    const eng::Vec3 p = cam->gameObject().position();
    v.cx = p.x;
    v.cy = p.y;
    v.valid = true;
    return v;
}


// The drawn extent of one sprite: its shape's corners, scaled, turned and placed.
void addSprite(const eng::SpriteRenderer& sr, const WorldView& v, Bounds& b) {
    const eng::GameObject& o = sr.gameObject();
    const eng::Vec3 scale = o.lossyScale();
    const float w = sr.sprite.size.x * std::fabs(scale.x), h = sr.sprite.size.y * std::fabs(scale.y);
    const float lx0 = -sr.sprite.pivot.x * w, ly0 = -sr.sprite.pivot.y * h;
    const float rad = o.worldRotationZ() * 3.14159265f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    const eng::Vec3 p = o.position();
    // The two bits of k pick the corner: bit 0 the right side, bit 1 the upper side. Each corner
    // is turned about the pivot, so a rotated sprite gets the upright box around it.
    for (int k = 0; k < 4; ++k) {
        const float lx = lx0 + ((k & 1) ? w : 0.0f), ly = ly0 + ((k & 2) ? h : 0.0f);
        b.add(v.toSurface(p.x + lx * c - ly * s, p.y + lx * s + ly * c));
    }
}

// The sprites of an object and of its children, down to (not into) another part.
void addVisuals(const eng::GameObject& o, const WorldView& v, Bounds& b, bool root) {
    // The starting object is exempt from the tag test, as it is usually a part itself; without
    // `root` it would yield no extent.
    if (!o.activeInHierarchy() || (!root && isPartTag(o.tag))) return;
    if (const auto* sr = o.getComponent<eng::SpriteRenderer>(); sr && sr->isActiveAndEnabled() && sr->color.a > 0.0f)
        addSprite(*sr, v, b);
    for (const eng::GameObject* child : o.children())
        if (child) addVisuals(*child, v, b, false);
}

void walkParts(const eng::GameObject& o, const WorldView& v, std::vector<ScreenThing>& out) {
    if (!o.activeInHierarchy()) return;
    // A figure needs no sprite of its own, because a child may draw it, as the square's holder
    // does. A part must carry both collider and sprite itself.
    const bool figure = o.tag == "Player" && o.getComponent<eng::Collider2D>();
    if (figure || (isPartTag(o.tag) && o.getComponent<eng::Collider2D>() && o.getComponent<eng::SpriteRenderer>())) {
        Bounds b;
        addVisuals(o, v, b, true);
        if (v.clip(b)) out.push_back({o.name, o.tag, {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}});
    }
    // The walk goes on below a reported object, so a part nested in another gets its own entry.
    for (const eng::GameObject* child : o.children())
        if (child) walkParts(*child, v, out);
}

nlohmann::ordered_json rectJson(const eng::Rect& r) {
    // A tenth of a pixel: readable, and still the same bytes on every equal run.
    auto tenth = [](float f) { return std::round(static_cast<double>(f) * 10.0) / 10.0; };
    return nlohmann::ordered_json::array({tenth(r.x), tenth(r.y), tenth(r.w), tenth(r.h)});
}

}  // namespace

bool rectsOverlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

ScreenSnapshot takeScreenSnapshot(const eng::Engine& engine) {
    ScreenSnapshot snap;
    snap.width = eng::Screen::width();
    snap.height = eng::Screen::height();
    const eng::Vec2 screen = eng::Screen::size();

    std::vector<eng::Canvas*> canvases;
    // Fills the list in drawing order, which the elements then keep from canvas to canvas.
    eng::sortCanvases(canvases);
    for (const eng::Canvas* c : canvases) {
        float s = c->scaleFactor(screen);
        if (!(s > 0.0f)) s = 1.0f;
        walkUi(c->gameObject(), eng::canvasRootRect(*c, screen), std::string(), s, screen.y, snap.elements);
    }

    const WorldView view = mainView(screen.x, screen.y);
    // With no usable camera the interface elements are still returned.
    if (!view.valid) return snap;
    for (const eng::GameObject* r : engine.roots())
        if (r) walkParts(*r, view, snap.things);
    for (const game::Item* item : game::Item::live()) {
        if (!item || !item->isActiveAndEnabled()) continue;
        Bounds b;
        addVisuals(item->gameObject(), view, b, true);
        if (view.clip(b))
            snap.things.push_back({item->gameObject().name, item->gameObject().tag, {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}});
    }
    return snap;
}

nlohmann::ordered_json screenSnapshotJson(const ScreenSnapshot& snap) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["width"] = snap.width;
    j["height"] = snap.height;
    nlohmann::ordered_json ui = nlohmann::ordered_json::array();
    for (const ScreenElement& e : snap.elements) {
        nlohmann::ordered_json el = nlohmann::ordered_json::object();
        el["name"] = e.name;
        el["kind"] = e.kind;
        el["rect"] = rectJson(e.rect);
        // The key is left out when there is no text, so a reader must not count on it.
        if (!e.text.empty()) el["text"] = e.text;
        el["opaque"] = e.opaque;
        el["interactable"] = e.interactable;
        ui.push_back(std::move(el));
    }
    j["ui"] = std::move(ui);
    nlohmann::ordered_json things = nlohmann::ordered_json::array();
    for (const ScreenThing& t : snap.things) {
        nlohmann::ordered_json el = nlohmann::ordered_json::object();
        el["name"] = t.name;
        el["kind"] = t.kind;
        el["rect"] = rectJson(t.rect);
        things.push_back(std::move(el));
    }
    j["world"] = std::move(things);
    return j;
}

}  // namespace content
