// User-interface components: layout math, label caching, slider clamping, buttons.
#include "engine/ui/Ui.h"

#include <algorithm>

#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include <cmath>

namespace eng {

namespace {
// Works out where interface rectangles land and at what scale, and keeps the state rules of
// labels, sliders and buttons. A rectangle climbs through its parents to a canvas, whose scaler
// turns the screen's pixels into canvas units, then places its anchors, size and pivot inside what
// it got back. Enabled canvases sit in one shared list, in the order they were enabled, which the
// painter reads. Labels count their changes of text, so that the painter knows when its rendered
// copy is stale.
std::vector<Canvas*>& canvasList() {
    static std::vector<Canvas*> v;
    return v;
}
}  // namespace

namespace {
float scaleOf(Vec2 reference, float match, Vec2 screen) {
    if (reference.x <= 0 || reference.y <= 0) return 1.0f;
    // Every rectangle's layout asks this each frame with the same screen and scaler; the
    // last answer is kept (two logarithms and a power are most of a layout's cost).
    struct Last {
        Vec2 reference{}, screen{};
        float match = 0.0f, scale = 0.0f;
        bool valid = false;
    };
    // One per thread, so the remembered answer needs no lock.
    thread_local Last last;
    if (last.valid && last.reference == reference && last.screen == screen && last.match == match) return last.scale;
    // Logarithmic blend between matching width and matching height.
    float w = screen.x / reference.x;
    float h = screen.y / reference.y;
    // With a 1920 x 1080 reference on a 960 x 1080 screen, w is 0.5 and h is 1: match 1 gives 1,
    // match 0 gives 0.5, and match 0.5 gives 2^-0.5, about 0.71.
    last = {reference, screen, match, std::pow(2.0f, std::log2(w) * (1.0f - match) + std::log2(h) * match), true};
    return last.scale;
}
}  // namespace

float Canvas::scaleFactor(Vec2 screen) const { return scaleOf(referenceResolution, matchWidthOrHeight, screen); }

float Canvas::unitsPerCssPx() {
    const Canvas::Defaults d;
    // Screen pixels per CSS pixel over screen pixels per unit: at 2 pixels per CSS pixel and a
    // scale of 0.5, one CSS pixel is 4 units.
    return Screen::pixelsPerCssPx() / scaleOf(d.referenceResolution, d.matchWidthOrHeight, Screen::size());
}

void Canvas::onEnable() { canvasList().push_back(this); }
void Canvas::onDisable() {
    auto& v = canvasList();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}
const std::vector<Canvas*>& Canvas::all() { return canvasList(); }

Rect UiRect::parentRectOf(const GameObject& obj) {
    const GameObject* p = obj.parent();
    if (!p) {
        // A root: the canvas spans the whole screen, in canvas units.
        if (auto* c = obj.getComponent<Canvas>()) {
            float s = c->scaleFactor(Screen::size());
            return {0, 0, Screen::size().x / s, Screen::size().y / s};
        }
        return {0, 0, 1920, 1080};
    }
    // The parent's rect() asks for its own parent's in turn, so one call lays out the whole chain
    // above. A UiRect is preferred to a Canvas on the same object, as it is already laid out
    // inside that canvas.
    if (auto* pr = p->getComponent<UiRect>()) return pr->rect();
    if (auto* c = p->getComponent<Canvas>()) {
        float s = c->scaleFactor(Screen::size());
        return {0, 0, Screen::size().x / s, Screen::size().y / s};
    }
    // A parent with neither component is passed through as if it were not there.
    return parentRectOf(*p);
}

Rect UiRect::rect() const { return rectIn(parentRectOf(gameObject())); }

Rect UiRect::rectIn(Rect pr) const {
    float x0 = pr.x + pr.w * anchorMin.x;
    float y0 = pr.y + pr.h * anchorMin.y;
    float x1 = pr.x + pr.w * anchorMax.x;
    float y1 = pr.y + pr.h * anchorMax.y;
    // The size adds to the anchors' span: across a parent 1920 wide, anchors 0 and 1 with size -40
    // give 1880, which a centred pivot places at x = 20. Equal anchors span nothing, so the size
    // is then the whole width.
    float w = (x1 - x0) + size.x;
    float h = (y1 - y0) + size.y;
    if (minCssSize.x > 0.0f || minCssSize.y > 0.0f) {
        const float k = Canvas::unitsPerCssPx();
        w = std::max(w, minCssSize.x * k);
        h = std::max(h, minCssSize.y * k);
    }
    // The reference point is the anchors' pivot-weighted point.
    float refX = x0 + (x1 - x0) * pivot.x;
    float refY = y0 + (y1 - y0) * pivot.y;
    float px = refX + anchoredPosition.x;
    float py = refY + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect RootRectCache::get(const UiRect& r) {
    const GameObject& obj = r.gameObject();
    if (obj.parent()) return r.rect();
    if (!(last_.rect == Ref<const UiRect>(&r)) || !canvas_) canvas_ = obj.getComponent<Canvas>();
    const Canvas* c = canvas_.get();
    // Whatever rect() depends on for a root must be listed here, or a change to it would leave the
    // old rectangle in use.
    const Inputs now{&r,
                     Screen::size(),
                     c ? c->referenceResolution : Vec2{},
                     c ? c->matchWidthOrHeight : 0.0f,
                     Screen::pixelsPerCssPx(),
                     r.anchorMin,
                     r.anchorMax,
                     r.pivot,
                     r.size,
                     r.anchoredPosition,
                     r.minCssSize};
    if (!(now == last_)) {
        rect_ = r.rect();
        last_ = now;
    }
    return rect_;
}

Vec2 UiRect::canvasPosition() const {
    Rect r = rect();
    return {r.x + r.w * pivot.x, r.y + r.h * pivot.y};
}

void UiRect::setCanvasPosition(Vec2 p) {
    Vec2 now = canvasPosition();
    // Neither the size nor the anchors depend on anchoredPosition, so shifting it by the missing
    // distance moves the pivot by exactly that much.
    anchoredPosition = anchoredPosition + (p - now);
}

int UiLabel::pixelSize(float pixelsPerUnit) const {
    const float floor = minCssPixels * Screen::pixelsPerCssPx();
    // A 48-unit font at 0.25 pixels per unit would be 12 pixels; a floor of 8 CSS pixels at 2
    // pixels each raises it to 16.
    return std::max(1, static_cast<int>(std::lround(std::max(fontSize * pixelsPerUnit, floor))));
}

void UiLabel::setText(std::string_view t) {
    if (t == text_) return;
    text_.assign(t.data(), t.size());
    ++version_;
}

void UiLabel::setColor(Color c) { color_ = c; }

// The bounds are put in order first, since std::clamp is undefined when the lower one is above the
// upper.
void UiSlider::setValue(float v) { value_ = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue)); }

bool UiButton::press() {
    if (!gameObject().activeInHierarchy() || !interactable || !onPress) return false;
    onPress();  // keeps the operation alive through its own call
    return true;
}

void UiButton::onCreate() {
    if (control.empty()) return;
    // The registered calls hold a Ref and test it, so one that outlives the button does nothing.
    Ref<UiButton> self = this;
    engine().controls().add(control, &gameObject(), [self] { if (self) self->press(); },
                            [self] { return self && self->interactable && static_cast<bool>(self->onPress); });
}

}  // namespace eng
