// User interface on a screen-space canvas: rectangles with anchors, images, labels,
// sliders and buttons. Layout is in canvas units; the canvas scales a reference
// resolution (1920 x 1080) to the screen, matching height by default.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace eng {

// The root of a user-interface layer. Its children with a UiRect are laid out in it.
class Canvas : public Component {
public:
    const char* className() const override { return "Canvas"; }
    struct Defaults {
        Vec2 referenceResolution{1920, 1080};
        float matchWidthOrHeight = 1.0f;  // 0 width, 1 height
    };
    Vec2 referenceResolution = Defaults{}.referenceResolution;
    float matchWidthOrHeight = Defaults{}.matchWidthOrHeight;
    int sortOrder = 0;                // canvases draw after the world, lower first

    // Canvas units per screen pixel and back, for the current screen.
    float scaleFactor(Vec2 screenPixels) const;
    // Canvas units per CSS pixel (Screen::pixelsPerCssPx) on a canvas with the default
    // scaler, which every canvas of a screen shares: physical floors become canvas units.
    static float unitsPerCssPx();
    void onEnable() override;
    void onDisable() override;
    static const std::vector<Canvas*>& all();
};

// A rectangle relative to its parent rectangle (or the canvas).
class UiRect : public Component {
public:
    const char* className() const override { return "UiRect"; }
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};            // added to the anchors' span
    Vec2 anchoredPosition{0, 0};    // pivot offset from the anchor reference point
    // A floor in CSS pixels (0: none): on a screen where the laid-out rectangle would come
    // out smaller, it grows about its pivot to this size, so a touch target keeps its
    // physical size on a small, dense screen.
    Vec2 minCssSize{0, 0};
    // Multiplies the alpha of everything this rectangle and its children draw.
    float groupAlpha = 1.0f;

    // The laid-out rectangle in canvas units (origin lower-left of the canvas), as of the
    // last layout pass; layout() recomputes it from the parents on demand.
    Rect rect() const;
    // The same rectangle laid out inside a given parent rectangle (the renderer and the
    // touch hit test pass the parent's down the tree instead of asking each parent again).
    Rect rectIn(Rect parent) const;
    // The pivot point in canvas units.
    Vec2 canvasPosition() const;
    // Moves the rectangle so its pivot lands on a canvas point.
    void setCanvasPosition(Vec2 p);
    bool contains(Vec2 canvasPoint) const { Rect r = rect(); return canvasPoint.x >= r.x && canvasPoint.x <= r.x + r.w && canvasPoint.y >= r.y && canvasPoint.y <= r.y + r.h; }
    // Size of the canvas this rectangle lives in (reference-scaled), in canvas units.
    static Rect parentRectOf(const GameObject& obj);
};

// The laid-out rectangle of a root UiRect (a canvas's own rectangle), kept between frames:
// worked out again only when the screen, the canvas's scaler or the rectangle's own layout
// changes. A rectangle under a parent is worked out on every call, as its parents may move.
class RootRectCache {
public:
    Rect get(const UiRect& r);

private:
    struct Inputs {
        Ref<const UiRect> rect;
        Vec2 screen{}, reference{};
        float match = 0.0f, pixelsPerCss = 0.0f;
        Vec2 anchorMin{}, anchorMax{}, pivot{}, size{}, anchoredPosition{}, minCssSize{};
        bool operator==(const Inputs&) const = default;
    };
    Inputs last_;
    Ref<Canvas> canvas_;  // the root's scaler, found when the rectangle changes
    Rect rect_{};
};

class UiImage : public Component {
public:
    const char* className() const override { return "UiImage"; }
    Color color = Color::white();
    // A panel that swallows touches: buttons below it (earlier in draw order, or on lower
    // canvases) cannot be pressed through it.
    bool blocksTouches = false;
    SpriteShape shape;  // size is ignored: the image fills its UiRect
    // For a RoundedRect, a cornerRadius below 1 is a fraction of the shorter side (0.15 by
    // default: softly rounded buttons at any size); from 1 up it is in canvas units.
    // An outline is in canvas units.
};

enum class TextAlign { Left, Center, Right };

class UiLabel : public Component {
public:
    const char* className() const override { return "UiLabel"; }
    float fontSize = 48.0f;  // canvas units
    // Every label's floor in CSS pixels (0: none): text never draws smaller than this.
    static inline float minCssPixels = 0.0f;
    // The pixel size the label draws at on a screen of `pixelsPerUnit`.
    int pixelSize(float pixelsPerUnit) const;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool shadow = true;
    // A text that wraps takes its lines as even as its words allow: the narrowest width that
    // keeps it on as many lines, so no line ends with one word left alone under it.
    bool balanced = false;

    const std::string& text() const { return text_; }
    // Assigning the same text keeps the cached texture (and allocates nothing).
    void setText(std::string_view t);
    // Room for a text of `length` bytes, so that setting any text up to that long later
    // takes nothing from the heap.
    void reserveText(size_t length) { text_.reserve(length); }
    Color color() const { return color_; }
    void setColor(Color c);
    // Bumped on every change of text; the renderer re-renders when it moves. The colour is
    // applied as the text is drawn, so a change of colour keeps the rendered text.
    uint32_t version() const { return version_; }

private:
    std::string text_;
    Color color_ = Color::white();
    uint32_t version_ = 1;
};

class UiSlider : public Component {
public:
    const char* className() const override { return "UiSlider"; }
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Color backColor{0.1f, 0.1f, 0.15f, 0.8f};
    Color fillColor{0.3f, 0.8f, 1.0f, 1.0f};
    bool vertical = false;

    float value() const { return value_; }
    // Stored clamped to the slider's own range, as a slider control does.
    void setValue(float v);
    float normalized() const { return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f; }

private:
    float value_ = 0.0f;
};

// The operation a button runs. A press must keep the running operation alive, because the
// handler may give its button a new one; it holds it by a shared pointer instead of copying
// it, since a copied std::function with a large capture goes to the heap at every press.
class ButtonAction {
public:
    ButtonAction() = default;
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, ButtonAction>)
    ButtonAction& operator=(F&& f) {
        std::function<void()> fn(std::forward<F>(f));
        if (fn)
            fn_ = std::make_shared<const std::function<void()>>(std::move(fn));
        else
            fn_.reset();
        return *this;
    }
    explicit operator bool() const { return fn_ != nullptr; }
    void operator()() const {
        std::shared_ptr<const std::function<void()>> running = fn_;
        if (running) (*running)();
    }

private:
    std::shared_ptr<const std::function<void()>> fn_;
};

// A touchable button. On creation it registers its operation as a named control, so
// keyboard, pad and scripts press it through the same gate (active and interactable).
class UiButton : public Component {
public:
    const char* className() const override { return "UiButton"; }
    std::string control;             // named control; empty: touch only
    ButtonAction onPress;
    bool interactable = true;
    Color pressedTint{0.7f, 0.7f, 0.7f, 1.0f};

    bool isPressed() const { return pressed_; }
    void setPressed(bool p) { pressed_ = p; }
    // Runs the bound operation if the button is active and interactable.
    bool press();
    void onCreate() override;

private:
    bool pressed_ = false;
};

}  // namespace eng
