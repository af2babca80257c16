// Hit-testing of on-screen buttons and the pressed state held by each pointer.
#include "engine/ui/UiPointer.h"

#include <string>
#include <vector>

#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPainter.h"

namespace eng {

namespace {
// What a touch found at one point: a button, a panel that swallows it, or nothing yet.
struct Hit {
    UiButton* button = nullptr;
    bool blocked = false;
    bool done() const { return button || blocked; }
};

// Reverse draw order: later children first, each child's subtree before the child's
// parent, because whatever is drawn later lies on top.
Hit topButton(GameObject& obj, Rect parentRect, Vec2 p) {
    if (!obj.activeInHierarchy()) return {};
    UiRect* ur = obj.getComponent<UiRect>();
    Rect r = ur ? ur->rectIn(parentRect) : parentRect;
    const auto& kids = obj.children();
    for (size_t i = kids.size(); i-- > 0;)
        if (kids[i])
            if (Hit h = topButton(*kids[i], r, p); h.done()) return h;
    bool inside = ur && p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
    if (!inside) return {};
    UiButton* b = obj.getComponent<UiButton>();
    if (b && b->isActiveAndEnabled() && b->interactable) return {b, false};
    if (UiImage* img = obj.getComponent<UiImage>(); img && img->blocksTouches && img->isActiveAndEnabled())
        return {nullptr, true};
    return {};
}

Hit hitAt(Vec2 px) {
    static std::vector<Canvas*> canvases;  // reused: touches come every frame on a phone
    sortCanvases(canvases);
    const Vec2 screen = Screen::size();
    for (size_t i = canvases.size(); i-- > 0;) {
        Canvas& c = *canvases[i];
        float s = c.scaleFactor(screen);
        if (!(s > 0.0f)) continue;
        Vec2 p{px.x / s, px.y / s};  // canvas units, y up like the screen point
        if (Hit h = topButton(c.gameObject(), canvasRootRect(c, screen), p); h.done()) return h;
    }
    return {};
}
}  // namespace

UiButton* uiButtonAt(Vec2 px) { return hitAt(px).button; }

bool uiFieldAt(Vec2 px) { return !hitAt(px).done(); }

UiButton* UiPointers::down(int64_t pointer, Vec2 px) {
    up(pointer);  // a pointer that never reported its release lets go first
    Hit hit = hitAt(px);
    UiButton* b = hit.button;
    if (!b) {
        if (!hit.blocked && controls_ && controls_->available(kFieldTapControl)) controls_->press(kFieldTapControl);
        return nullptr;
    }
    for (Hold& h : holds_)
        if (!h.used) {
            h = Hold{pointer, b, true};
            break;
        }
    Ref<UiButton> keep = b;
    b->setPressed(true);
    // A touch is recorded as the button's named control, exactly what a key press would be.
    std::string control = b->control;
    Controls& controls = b->engine().controls();
    if (b->press() && !control.empty()) controls.notePressed(control);  // may destroy the button: only `keep` after this
    return keep.get();
}

void UiPointers::up(int64_t pointer) {
    for (Hold& h : holds_) {
        if (!h.used || h.pointer != pointer) continue;
        Ref<UiButton> b = h.button;
        h = Hold{};
        bool heldElsewhere = false;
        for (const Hold& o : holds_)
            if (o.used && o.button == b) heldElsewhere = true;
        if (UiButton* btn = b.get(); btn && !heldElsewhere) btn->setPressed(false);
    }
}

void UiPointers::releaseAll() {
    for (Hold& h : holds_) {
        if (h.used)
            if (UiButton* b = h.button.get()) b->setPressed(false);
        h = Hold{};
    }
}

}  // namespace eng
