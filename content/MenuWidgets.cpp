// The menu's small components and widget helpers.
#include "content/MenuWidgets.h"

#include "content/Widgets.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "game/look/CustomColor.h"

namespace content::menu {

// With canvasPerWorld at 100, a shot 1 unit right of and 0.5 above restPoint puts the title 100
// right of and 50 above restPosition. The result is worked out afresh each frame, so MenuFit can
// move the title by changing restPosition alone.
void TitleFollower::onFrame() {
    if (!shot || !title) return;
    eng::Vec3 d = shot->position() - restPoint;
    title->anchoredPosition = {restPosition.x + d.x * canvasPerWorld, restPosition.y + d.y * canvasPerWorld};
}

namespace {
// A little under the buttons' own text: the padlock takes a share of the plate.
constexpr float kLockCaptionSize = 40.0f;
constexpr float kMenuWidth = 1440.0f;    // every menu control lies within 720 of the centre
constexpr float kMenuHeight = 1080.0f;
}  // namespace

// Records the unshifted places of the direct children anchored at the bottom centre, which onFrame
// later lifts. A child added after this is not recorded and stays where it was put, and the
// follower's restPosition must already be set.
void MenuFit::onStart() {
    for (eng::GameObject* child : gameObject().children()) {
        eng::UiRect* r = child ? child->getComponent<eng::UiRect>() : nullptr;
        if (!r || r->anchorMin.x != 0.5f || r->anchorMin.y != 0.0f || r->anchorMax.x != 0.5f || r->anchorMax.y != 0.0f)
            continue;
        // The follower rewrites the title's position every frame, so lifting it here as well would
        // have no lasting effect.
        if (title && title->title.get() == r) continue;  // placed by its follower
        placed_.push_back({r, r->anchoredPosition});
    }
    if (TitleFollower* t = title.get()) titleBase_ = t->restPosition;
    onFrame();
}

// Moves the corner controls as one group: if a single one would touch the title's column at its
// wide place, all take their narrow places.
void MenuFit::placeBesideTitle() {
    const eng::UiRect* root = gameObject().getComponent<eng::UiRect>();
    if (!root || besideTitle.empty()) return;
    const float width = root->rect().w;
    // Work is done only when the width changes; besideWidth_ starts at -1, so the first call with
    // a real width goes through.
    if (width == besideWidth_) return;
    besideWidth_ = width;
    const float titleRight = width * 0.5f + titleHalfWidth + kIconGap;
    // Anchored at the top right: a control's left edge lies at width + x - half its width.
    bool clear = true;
    // On a canvas 1440 wide, a control 200 wide at x -150 has its left edge at 1190. With a
    // titleHalfWidth of 400 the title ends at 1120, so it is clear if kIconGap is at most 70.
    for (const BesideTitle& b : besideTitle)
        if (const eng::UiRect* r = b.rect.get()) clear = clear && width + b.wide.x - r->size.x * 0.5f >= titleRight;
    for (BesideTitle& b : besideTitle)
        if (eng::UiRect* r = b.rect.get()) r->anchoredPosition = clear ? b.wide : b.narrow;
}

void MenuFit::onFrame() {
    eng::Canvas* canvas = gameObject().getComponent<eng::Canvas>();
    if (!canvas) return;
    placeBesideTitle();
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    // The same test as w / h < 1440 / 1080, written without a division.
    const bool narrow = w * kMenuHeight < h * kMenuWidth;
    // A 1000 x 1000 screen gets a height of 1440, which makes the canvas 1440 wide too; 4:3 and
    // wider screens go back to 1080.
    const float refHeight = narrow ? kMenuWidth * h / w : kMenuHeight;
    if (canvas->referenceResolution.y != refHeight) canvas->referenceResolution.y = refHeight;
    // Half of the added height, which centres the content: 180 for a height of 1440.
    const float offset = (refHeight - kMenuHeight) * 0.5f;
    // offset_ starts at 0, so on a screen of 4:3 or wider nothing is moved until the offset first
    // changes.
    if (offset == offset_) return;
    offset_ = offset;
    // Always counted from the recorded base, so repeated resizes do not add up.
    for (Placed& p : placed_)
        if (eng::UiRect* r = p.rect.get()) r->anchoredPosition = {p.base.x, p.base.y + offset};
    if (TitleFollower* t = title.get()) t->restPosition = {titleBase_.x, titleBase_.y + offset};
}

// Goes from canvas units to screen pixels by the canvas scale, then from pixels to world units
// through the camera's viewport.
void PreviewFollower::onFrame() {
    const eng::Camera* cam = eng::Camera::main();
    const eng::Canvas* c = canvas.get();
    // Written as "not greater than zero" so that a NaN is turned away as well; the later divisions
    // depend on these checks.
    if (!cam || !c || !(cam->halfHeight > 0.0f)) return;
    const eng::Vec2 screen = eng::Screen::size();
    const float s = c->scaleFactor(screen);
    const eng::Rect& vp = cam->viewport;
    const float vpx = vp.x * screen.x, vpy = vp.y * screen.y, vpw = vp.w * screen.x, vph = vp.h * screen.y;
    // Pixels per world unit: a viewport 1080 pixels high with a halfHeight of 5.4 gives 100.
    const float ppu = vph / (2.0f * cam->halfHeight);
    if (!(ppu > 0.0f) || !(s > 0.0f)) return;
    const eng::Vec3 cp = cam->gameObject().position();
    // previews and places are paired by index; a pair with either side missing is skipped.
    for (size_t i = 0; i < previews.size(); ++i) {
        eng::GameObject* p = previews[i].get();
        const eng::UiRect* place = places[i].get();
        if (!p || !place) continue;
        const eng::Rect r = place->rect();
        const float px = (r.x + r.w * 0.5f) * s, py = (r.y + r.h * 0.5f) * s;
        const eng::Vec3 now = p->position();
        // The offset is taken from the viewport's centre, not the screen's, so camera bars do not
        // shift the figures. At 100 pixels per unit, a place 200 pixels right of that centre lies
        // 2 units right of the camera. The depth is kept.
        p->setPosition({cp.x + (px - (vpx + vpw * 0.5f)) / ppu, cp.y + (py - (vpy + vph * 0.5f)) / ppu, now.z});
    }
}

void SlotMarker::onFrame() {
    if (!colours || !marker) return;
    // Any switchIndex other than 0 selects the second position, so the array is never read out of
    // range.
    marker->anchoredPosition = slotPositions[colours->switchIndex != 0 ? 1 : 0];
}

// Every number but 0 and 1 counts as a square, as in shapeIcon. The words become part of control
// names, so changing one renames those controls.
const char* shapeName(int shape) {
    switch (shape) {
        case 0:
            return "circle";
        case 1:
            return "triangle";
        default:
            return "square";
    }
}

eng::UiImage& shapeIcon(eng::Engine& e, eng::GameObject* parent, std::string name, int shape, eng::Vec2 anchor,
                        eng::Vec2 pos, eng::Vec2 size) {
    eng::GameObject& o = ui::rect(e, parent, std::move(name), anchor, pos, size);
    auto& img = o.addComponent<eng::UiImage>();
    img.shape.kind = shape == 0   ? eng::ShapeKind::Circle
                     : shape == 1 ? eng::ShapeKind::Triangle
                                  : eng::ShapeKind::RoundedRect;
    img.shape.cornerRadius = 0.12f;
    return img;
}

// The button gets an empty caption because the text is a separate label, placed to leave room for
// the padlock.
eng::GameObject& lockPlate(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                           eng::Vec2 size, std::string control, std::string caption, std::function<void()> onPress) {
    eng::UiButton& b = ui::button(e, parent, std::move(name), anchor, pos, size, std::move(control), "",
                                  std::move(onPress), eng::Color(0.16f, 0.17f, 0.23f, 0.96f));
    eng::GameObject& plate = b.gameObject();
    // The padlock: a shackle (a ring, its lower half hidden by the body) over the body.
    const float s = std::min(size.y * 0.42f, 46.0f);
    // Alone, the padlock is centred; with a caption it moves to the left end. On a 300 x 132 plate
    // s is capped at 46 and lockX is -108.6.
    const float lockX = caption.empty() ? 0.0f : -size.x * 0.5f + s * 0.9f;
    // Created before the body so that the body is drawn over the ring's lower part.
    eng::GameObject& shackle = ui::rect(e, &plate, "Shackle", {0.5f, 0.5f}, {lockX, s * 0.28f}, {s * 0.72f, s * 0.72f});
    auto& ring = shackle.addComponent<eng::UiImage>();
    ring.shape.kind = eng::ShapeKind::Circle;
    ring.shape.outline = std::max(3.0f, s * 0.13f);
    ring.color = style::kTextSoft;
    eng::GameObject& body = ui::rect(e, &plate, "Body", {0.5f, 0.5f}, {lockX, -s * 0.18f}, {s, s * 0.7f});
    auto& bodyImage = body.addComponent<eng::UiImage>();
    bodyImage.shape.kind = eng::ShapeKind::RoundedRect;
    bodyImage.shape.cornerRadius = 0.2f;
    bodyImage.color = style::kTextSoft;
    if (!caption.empty()) {
        // Shifted right by 0.7 s and narrowed by 1.8 s: on the 300-wide plate it runs from -76.4
        // to 140.8, past the padlock's right edge at -85.6. The text shrinks on plates less than
        // 100 tall.
        ui::label(e, &plate, "Caption", {0.5f, 0.5f}, {s * 0.7f, 0}, {size.x - s * 1.8f, size.y}, std::move(caption),
                  std::min(kLockCaptionSize, size.y * 0.4f), style::kTextSoft, eng::TextAlign::Center, true);
    }
    return plate;
}

// The lock becomes a sibling of the target, under the same parent. The target itself is neither
// hidden nor switched off here; that is left to the caller. A target without a rectangle gets a
// centred 200 x 100 lock.
eng::GameObject& lockOver(eng::Engine& e, eng::GameObject& target, std::string control, std::string caption,
                          std::function<void()> onPress) {
    const eng::UiRect* r = target.getComponent<eng::UiRect>();
    eng::Vec2 anchor = r ? r->anchorMin : eng::Vec2{0.5f, 0.5f};
    eng::Vec2 pos = r ? r->anchoredPosition : eng::Vec2{};
    eng::Vec2 size = r ? r->size : eng::Vec2{200, 100};
    eng::GameObject& lock = lockPlate(e, target.parent(), target.name + "Lock", anchor, pos, size, std::move(control),
                                      std::move(caption), std::move(onPress));
    // lockPlate takes a single anchor point, so the far anchor and the pivot are copied
    // afterwards; without them a stretched or off-centre target would not be matched.
    if (r) {
        auto* lr = lock.getComponent<eng::UiRect>();
        lr->anchorMax = r->anchorMax;
        lr->pivot = r->pivot;
    }
    return lock;
}

}  // namespace content::menu
