// The widget builders shared by every screen.
#include "content/Widgets.h"

#include "engine/core/GameObject.h"

namespace content {

namespace ui {

// Creates UI widgets as game objects in layers: a rect placed at a point or stretched over its
// parent comes first, then images, labels and button behaviour are added to it or to child
// objects. The composite builders call the simpler ones, so a mute button is a plain button with
// two icon labels, and a row is two such buttons. Each widget hangs from the parent it is given,
// while a canvas is created as a root. What comes back gives access to the new parts, so callers
// can go on adjusting them.
eng::GameObject& rect(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                      eng::Vec2 size, eng::Vec2 pivot) {
    eng::GameObject& obj = e.createObject(std::move(name), parent);
    auto& r = obj.addComponent<eng::UiRect>();
    // Both anchors on one point keep the size fixed instead of following the parent. With
    // shapeButton's anchor {1, 0}, positions count from the lower right corner, so a negative x
    // moves inward.
    r.anchorMin = r.anchorMax = anchor;
    r.pivot = pivot;
    r.size = size;
    r.anchoredPosition = pos;
    return obj;
}

// Changes the anchors only; size and position stay and add to the new span. Callers therefore
// create the rect with zero size and position first: playButton's glyph, from 0.33 to 0.94, then
// takes 61% of the button's height at any scale. An object without a UiRect is left alone.
void fill(eng::GameObject& obj, eng::Vec2 anchorMin, eng::Vec2 anchorMax) {
    if (auto* r = obj.getComponent<eng::UiRect>()) {
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
    }
}

eng::GameObject& stretch(eng::Engine& e, eng::GameObject* parent, std::string name) {
    eng::GameObject& obj = e.createObject(std::move(name), parent);
    auto& r = obj.addComponent<eng::UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    // Size adds to the span between the anchors, so zero matches the parent exactly.
    r.size = {0, 0};
    return obj;
}

// Sets a minimum size that keeps the box in proportion to its text: a 300 by 60 box with font size
// 30 gets a minimum of 10 by 2 times kTextCss. The size is read now, so set it before calling. A
// font size of zero or less changes nothing, which also avoids the division by zero.
void growsWithText(eng::GameObject& box, float fontSize) {
    if (auto* r = box.getComponent<eng::UiRect>(); r && fontSize > 0.0f) r->minCssSize = r->size * (kTextCss / fontSize);
}

eng::GameObject& panel(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                       eng::Vec2 size, eng::Color color, bool edge) {
    eng::GameObject& obj = rect(e, parent, std::move(name), anchor, pos, size);
    if (edge) {
        // A thin lit rim under the body gives the panel its edge.
        eng::GameObject& rim = stretch(e, &obj, "Rim");
        // Six units larger than the panel on each axis; only this excess shows around the body.
        rim.getComponent<eng::UiRect>()->size = {6, 6};
        auto& ri = rim.addComponent<eng::UiImage>();
        ri.color = style::kPanelEdge;
        ri.shape.kind = eng::ShapeKind::RoundedRect;
        ri.shape.cornerRadius = 34.0f;
    }
    eng::GameObject& body = stretch(e, &obj, "Body");
    auto& img = body.addComponent<eng::UiImage>();
    img.color = color;
    img.shape.kind = eng::ShapeKind::RoundedRect;
    img.shape.cornerRadius = edge ? 30.0f : 0.2f;
    return obj;
}

eng::GameObject& backdrop(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Color color) {
    eng::GameObject& obj = stretch(e, parent, std::move(name));
    auto& img = obj.addComponent<eng::UiImage>();
    img.color = color;
    img.blocksTouches = true;
    return obj;
}

eng::UiLabel& label(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                    eng::Vec2 size, std::string text, float fontSize, eng::Color color, eng::TextAlign align, bool bold) {
    eng::GameObject& obj = rect(e, parent, std::move(name), anchor, pos, size);
    auto& l = obj.addComponent<eng::UiLabel>();
    l.setText(text);
    l.setColor(color);
    l.fontSize = fontSize;
    l.align = align;
    l.bold = bold;
    return l;
}

eng::UiLabel& rowCaption(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                         eng::Vec2 size, std::string text, float fontSize) {
    eng::UiLabel& l = label(e, parent, std::move(name), anchor, pos, size, std::move(text), fontSize, style::kText,
                            eng::TextAlign::Left, true);
    // The position now marks the middle of the left edge, not the centre: a 400 wide caption at x
    // 50 runs from 50 to 450, so captions of different widths line up.
    l.gameObject().getComponent<eng::UiRect>()->pivot = {0.0f, 0.5f};
    return l;
}

eng::UiButton& button(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                      eng::Vec2 size, std::string control, std::string text, std::function<void()> onPress,
                      eng::Color color, float fontSize) {
    eng::GameObject& obj = rect(e, parent, std::move(name), anchor, pos, size);
    // A finger's width on a small, dense screen, whatever the reference size gives.
    obj.getComponent<eng::UiRect>()->minCssSize = {kTargetCss, kTargetCss};
    auto& img = obj.addComponent<eng::UiImage>();
    img.color = color;
    img.shape.kind = eng::ShapeKind::RoundedRect;
    img.shape.cornerRadius = 0.25f;
    auto& b = obj.addComponent<eng::UiButton>();
    b.control = std::move(control);
    b.onPress = std::move(onPress);
    // Callers that draw their own face, such as playButton and muteButton, pass an empty text and
    // get no "Text" child.
    if (!text.empty()) {
        eng::GameObject& t = stretch(e, &obj, "Text");
        auto& l = t.addComponent<eng::UiLabel>();
        l.setText(text);
        l.fontSize = fontSize;
        l.bold = true;
    }
    return b;
}

MuteButton muteButton(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 anchor, eng::Vec2 pos,
                      std::string control, std::string glyph, std::function<void()> onPress) {
    MuteButton m;
    const eng::Vec2 size{kIconButtonSize, kIconButtonSize};
    m.button = &button(e, parent, std::move(name), anchor, pos, size, std::move(control), "", std::move(onPress),
                       style::kIconButton);
    eng::GameObject& host = m.button->gameObject();
    // The glyph is copied, not moved, because the off label needs it too.
    eng::UiLabel& on = label(e, &host, "On", {0.5f, 0.5f}, {0, 0}, size, glyph, 68, style::kText,
                             eng::TextAlign::Center, true);
    eng::UiLabel& off = label(e, &host, "Off", {0.5f, 0.5f}, {0, 0}, size, glyph, 68, style::kTextSoft,
                              eng::TextAlign::Center, true);
    // The off icon: the same glyph greyed, crossed out in red.
    label(e, &off.gameObject(), "Cross", {0.5f, 0.5f}, {0, 0}, size, "\u2715", 96, style::kOff,
          eng::TextAlign::Center, true);
    m.onIcon = &on.gameObject();
    m.offIcon = &off.gameObject();
    // Starts in the on state. The cross is a child of the off icon, so switching that one object
    // hides or shows both.
    m.offIcon->setActive(false);
    return m;
}

// The order of the result matters to callers that index it: music on, music off, effects on,
// effects off.
std::array<eng::Ref<eng::GameObject>, 4> muteRow(eng::Engine& e, eng::GameObject* parent, eng::Vec2 anchor,
                                                 eng::Vec2 musicPos, eng::Vec2 effectsPos,
                                                 std::function<void()> onMusic, std::function<void()> onEffects) {
    MuteButton music = muteButton(e, parent, "MusicButton", anchor, musicPos, "music", "\u266B", std::move(onMusic));
    MuteButton effects = muteButton(e, parent, "EffectsButton", anchor, effectsPos, "effects", "FX",
                                    std::move(onEffects));
    return {music.onIcon, music.offIcon, effects.onIcon, effects.offIcon};
}

eng::GameObject& canvas(eng::Engine& e, std::string name, int sortOrder) {
    eng::GameObject& root = e.createObject(std::move(name));
    auto& c = root.addComponent<eng::Canvas>();
    c.sortOrder = sortOrder;
    // The root's own rect gives its children's anchors a frame to refer to.
    auto& r = root.addComponent<eng::UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    return root;
}

}  // namespace ui

}  // namespace content
