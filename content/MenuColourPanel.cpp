// Building the colour customisation of the main menu and wiring its buttons to
// CustomColor, each with its fixed argument.
#include "content/MenuColourPanel.h"

#include <algorithm>

#include <string>

#include "content/MenuWidgets.h"
#include "content/Widgets.h"
#include "content/WorldLayout.h"
#include "engine/core/Controls.h"
#include "engine/render/Sprite.h"
#include "game/look/CustomColor.h"

namespace content::menu {

namespace {

using game::CustomColor;

// One colour offered by the panel, tied to two CustomColor methods: `fixed` takes the shape index
// and colours that shape, `mix` takes no argument and works on the shape and slot picked
// beforehand.
struct ColourRow {
    const char* name;
    eng::Color color;
    void (CustomColor::*fixed)(int);
    void (CustomColor::*mix)();
};

// The order here is the order on screen, both along the fixed rows and in the mixing grid. The
// count is also written into the loops (7) and the swatch layout (6 steps from first to last), so
// adding a colour means changing those too.
const ColourRow kColours[7] = {
    {"red", CustomColor::kRed, &CustomColor::RedColor, &CustomColor::MixRed},
    {"blue", CustomColor::kBlue, &CustomColor::BlueColor, &CustomColor::MixBlue},
    {"green", CustomColor::kGreen, &CustomColor::GreenColor, &CustomColor::MixGreen},
    {"yellow", CustomColor::kYellow, &CustomColor::YellowColor, &CustomColor::MixYellow},
    {"orange", CustomColor::kOrange, &CustomColor::OrangeColor, &CustomColor::MixOrange},
    {"navy", CustomColor::kNavy, &CustomColor::NavyColor, &CustomColor::MixNavy},
    {"purple", CustomColor::kPurple, &CustomColor::PurpleColor, &CustomColor::MixPurple},
};

// Where things stand (reference canvas: x from the centre, y from the bottom).
constexpr float kEntryY = 590.0f;
constexpr float kLeftThirdX = -510.0f;  // the entry reaches 700 from the centre
// Half the width, 190, on top of the 510 of kLeftThirdX makes up the 700; a wider entry has to
// move inwards by half of what it gains.
constexpr eng::Vec2 kEntrySize{380, 132};
// The previews stand beside the colours entry, clear of the title and the moon.
constexpr float kPreviewX = -110.0f;
constexpr float kPreviewY = kEntryY;
// Centre to centre: the three figures stand at x -230, -110 and 10.
constexpr float kPreviewSpacing = 120.0f;
constexpr float kPreviewWorldSize = 0.95f;
constexpr int kPreviewSort = 20;
constexpr eng::Vec2 kPanelSize{1400, 920};  // fits a 4:3 screen's 1440 canvas units
constexpr eng::Vec2 kSwatch{84, 84};

// A reference-canvas point to the world, through the menu camera at 16:9.
eng::Vec3 canvasToWorld(eng::GameObject* camera, float x, float y) {
    // Without a camera object or its Camera component, the layout constants stand in, so the
    // previews still get a sensible place.
    eng::Vec3 c = camera ? camera->position() : layout::kCameraPosition;
    const eng::Camera* cam = camera ? camera->getComponent<eng::Camera>() : nullptr;
    float half = cam ? cam->halfHeight : layout::kCameraHalfHeight;
    // The reference canvas is 1080 units high, so 540 of them span the camera's half height. With
    // a half height of 5.4, one unit would be 0.01 in the world, and y = 590 would lie 0.5 above
    // the camera's centre.
    float k = half / 540.0f;
    return {c.x + x * k, c.y + (y - 540.0f) * k, 0.0f};
}

// A button with no caption, its face being the colour itself. It relies on ui::button putting a
// UiImage on the same object, since the corner radius is set there.
eng::UiButton& swatchButton(eng::Engine& e, eng::GameObject* parent, std::string name, eng::Vec2 pos, eng::Vec2 size,
                            std::string control, eng::Color color, std::function<void()> fn) {
    eng::UiButton& b =
        ui::button(e, parent, std::move(name), {0.5f, 0.5f}, pos, size, std::move(control), "", std::move(fn), color);
    b.gameObject().getComponent<eng::UiImage>()->shape.cornerRadius = 0.3f;
    return b;
}

}  // namespace

// First of two steps. It makes the CustomColor component that the panel's controls act on and
// returns it in ColourParts, which must then go to buildColourPanel. The pointers in the result
// refer to objects made through the engine.
ColourParts buildColourEntry(eng::Engine& e, eng::GameObject* canvas, eng::GameObject* camera,
                             const std::function<void(int)>& explain) {
    ColourParts parts;
    eng::GameObject& holder = e.createObject("CustomColor", canvas);
    auto& cc = holder.addComponent<CustomColor>();
    cc.switchmodel = 0;
    parts.colours = &cc;
    // The button callbacks outlive this function, so they capture the Ref and test it at each
    // press instead of holding the local reference.
    eng::Ref<CustomColor> ref = &cc;

    // ---- previews beside the entry: the three figures in their saved colours -----------
    auto& follower = holder.addComponent<PreviewFollower>();
    follower.canvas = canvas->getComponent<eng::Canvas>();
    for (int i = 0; i < 3; ++i) {
        // Made without the canvas as parent: the preview is a sprite in the world, which is why
        // its position goes through canvasToWorld.
        eng::GameObject& p = e.createObject(std::string("Preview_") + shapeName(i));
        const float x = kPreviewX + (i - 1) * kPreviewSpacing;
        p.setPosition(canvasToWorld(camera, x, kPreviewY));
        // The canvas twin of the preview, at the same reference point. PreviewFollower receives
        // both under the same index, so the two arrays must stay in step.
        eng::GameObject& place = ui::rect(e, canvas, std::string("PreviewPlace_") + shapeName(i), kBottomCentre,
                                          {x, kPreviewY}, {90, 90});
        follower.previews[static_cast<size_t>(i)] = &p;
        follower.places[static_cast<size_t>(i)] = place.getComponent<eng::UiRect>();
        auto& sr = p.addComponent<eng::SpriteRenderer>();
        // Shape indices are shared throughout: 0 circle, 1 triangle, 2 square. The same index goes
        // to shapeName, shapeIcon and the CustomColor calls, so the order cannot change here
        // alone.
        sr.sprite.kind = i == 0 ? eng::ShapeKind::Circle : i == 1 ? eng::ShapeKind::Triangle : eng::ShapeKind::Rect;
        sr.sprite.size = {kPreviewWorldSize, kPreviewWorldSize};
        sr.sortOrder = kPreviewSort;
        cc.shapes[static_cast<size_t>(i)] = &sr;
    }

    // Opens and closes the panel (the panel is made later, over everything else).
    auto toggle = [ref] {
        // backBlack is looked up at the press because buildColourPanel sets it later; while it is
        // unset, a press does nothing.
        if (ref && ref->backBlack) ref->backBlack->setActive(!ref->backBlack->activeSelf());
    };
    eng::UiButton& entry = ui::button(e, canvas, "ColoursButton", kBottomCentre, {kLeftThirdX, kEntryY}, kEntrySize,
                                      "colours", "Colours", toggle, style::kButtonGo);
    parts.entry = &entry.gameObject();
    parts.entryLock = &lockOver(e, entry.gameObject(), "colours", "Colours", [explain] { explain(kLineColours); });

    return parts;
}

// Second step: needs the `parts` from buildColourEntry, with `colours` set, and fills in the
// panel, the mix entries and their locks. Picking a shape comes first in the mixing half, as it
// reveals the slots and colours.
void buildColourPanel(eng::Engine& e, eng::GameObject* canvas, ColourParts& parts,
                      const std::function<void(int)>& explain) {
    CustomColor& cc = *parts.colours;
    eng::Ref<CustomColor> ref = &cc;
    // ---- the panel: a dark backdrop over the whole menu ---------------------------------
    eng::GameObject& back = ui::backdrop(e, canvas, "ColourPanel");
    // This connects the entry button made earlier, whose toggle reads backBlack.
    cc.backBlack = &back;
    parts.panel = &back;
    eng::Ref<eng::GameObject> backRef = &back;
    auto toggle = [backRef] {
        if (backRef) backRef->setActive(!backRef->activeSelf());
    };

    // Where a finger-sized swatch is larger than the reference one (a small, dense screen,
    // which is wide), the fixed colours spread to the left and the panel widens with them.
    const float swatch = std::max(kSwatch.x, cssUnits(kTargetCss));
    // The swatch is at least 84 wide, so the step is at least 94. For a swatch of 120 the step is
    // 130.
    const float swatchStep = std::max(92.0f, swatch + 10.0f);
    // Shifting the centre by half the extra width keeps the right edge at 114: a swatch of 84 is
    // centred at 72, one of 120 at 54. This keeps the row from growing towards the mixing half.
    const float lastSwatchX = -480.0f + 6 * 92.0f + (kSwatch.x - swatch) * 0.5f;  // right edges line up
    const float firstSwatchX = lastSwatchX - 6 * swatchStep;
    // Leaves a gap of 10 between the first swatch and the shape icon, whose half width is 55. With
    // a swatch of 120 the first one stands at -726 and the icon at -851; at 84 the limit of -610
    // holds.
    const float shapeX = std::min(-610.0f, firstSwatchX - swatch * 0.5f - 10.0f - 55.0f);
    // The panel is centred, so the distance from the middle to the icon's left edge, plus a margin
    // of 20, is doubled. An icon at -851 needs 1852; one at -610 needs 1370, so the usual 1400
    // stays.
    const eng::Vec2 panelSize{std::max(kPanelSize.x, 2.0f * (55.0f - shapeX + 20.0f)), kPanelSize.y};
    eng::GameObject& panel = ui::panel(e, &back, "Panel", {0.5f, 0.5f}, {0, 0}, panelSize);
    ui::label(e, &panel, "Title", {0.5f, 1}, {0, -60}, {800, 80}, "Colours", style::kLabelSize, style::kText,
              eng::TextAlign::Center, true);
    // Has the same control name and the same effect as the entry button, so "colours" both opens
    // and closes the panel.
    ui::button(e, &panel, "Close", {0.5f, 0}, {0, 70}, {260, 90}, "colours", "Close", toggle, style::kButtonAlt);
    // Escape closes the panel too.
    e.controls().add("cancel", &back, toggle);

    // ---- fixed colours: one row per shape ----------------------------------------------
    ui::label(e, &panel, "FixedTitle", {0.5f, 0.5f}, {-330.0f + (shapeX + 610.0f) * 0.5f, 300}, {700, 60}, "Fixed colours", style::kSmallSize,
              style::kTextSoft, eng::TextAlign::Center, true);
    for (int s = 0; s < 3; ++s) {
        const float y = 180.0f - 150.0f * s;
        eng::UiImage& img =
            shapeIcon(e, &panel, std::string("Shape_") + shapeName(s), s, {0.5f, 0.5f}, {shapeX, y}, {110, 110});
        // The icons inside the panel, kept apart from the world previews in `shapes`, so
        // CustomColor can colour both.
        cc.shapes2[static_cast<size_t>(s)] = &img;
        for (int k = 0; k < 7; ++k) {
            const ColourRow& row = kColours[k];
            // The method pointer is copied into the callback, along with the shape index, so
            // nothing refers back to the loop's variables when the button is pressed.
            auto fn = [ref, s, fixed = row.fixed] {
                if (!ref) return;
                (ref.get()->*fixed)(s);
                ref->ColorSet(s);  // the preview fades in with its new colour
            };
            swatchButton(e, &panel, std::string("Fixed_") + shapeName(s) + "_" + row.name,
                         {firstSwatchX + static_cast<float>(k) * swatchStep, y},
                         kSwatch, std::string("color-") + shapeName(s) + "-" + row.name, row.color, fn);
        }
    }

    // ---- mixing -------------------------------------------------------------------------
    ui::label(e, &panel, "MixTitle", {0.5f, 0.5f}, {400, 300}, {700, 60}, "Mix colours", style::kSmallSize,
              style::kTextSoft, eng::TextAlign::Center, true);
    // Holds what makes sense once a shape is chosen: marker, slots and mix colours. The hint takes
    // its place until then.
    eng::GameObject& mixArea = ui::stretch(e, &panel, "MixArea");
    eng::UiLabel& hint = ui::label(e, &panel, "MixHint", {0.5f, 0.5f}, {400, -60}, {700, 60}, "Pick a shape to mix for",
                                   style::kSmallSize, style::kTextSoft);
    eng::Ref<eng::GameObject> mixRef = &mixArea, hintRef = &hint.gameObject();
    for (int s = 0; s < 3; ++s) {
        const eng::Vec2 pos{220.0f + 180.0f * s, 180.0f};
        // A child of the panel, not of mixArea, because it has to be reachable while mixArea is
        // still hidden.
        eng::UiButton& b = ui::button(
            e, &panel, std::string("MixShape_") + shapeName(s), {0.5f, 0.5f}, pos, {150, 120},
            std::string("mix-shape-") + shapeName(s), "",
            [ref, s, mixRef, hintRef] {
                if (!ref) return;
                ref->SwitchModel(s);
                if (mixRef) mixRef->setActive(true);
                if (hintRef) hintRef->setActive(false);
            },
            style::kButtonAlt);
        shapeIcon(e, &b.gameObject(), "Icon", s, {0.5f, 0.5f}, {0, 0}, {80, 80});
        // Starts hidden behind its lock; the unlock display gets both through `parts` and shows
        // the button when mixing is open.
        b.gameObject().setActive(false);
        parts.mixEntries[static_cast<size_t>(s)] = &b.gameObject();
        cc.mixpos[static_cast<size_t>(s)] = &b.gameObject();
        parts.mixLocks[static_cast<size_t>(s)] = &lockOver(e, b.gameObject(), std::string("mix-shape-") + shapeName(s),
                                                           "", [explain] { explain(kLineMixColours); });
    }

    // The marker on the chosen shape (a frame around its button).
    eng::GameObject& marker = ui::rect(e, &mixArea, "MixMarker", {0.5f, 0.5f}, {220, 180}, {176, 146});
    auto& frame = marker.addComponent<eng::UiImage>();
    frame.shape.kind = eng::ShapeKind::RoundedRect;
    frame.shape.outline = 6;
    frame.color = style::kGold;
    cc.mixUi = &marker;

    // Two slots with their swatches; the outline marks the slot the next colour fills.
    const eng::Vec2 slotPos[2] = {{280, 20}, {520, 20}};
    for (int slot = 0; slot < 2; ++slot) {
        eng::UiButton& b = ui::button(
            e, &mixArea, "Slot" + std::to_string(slot + 1), {0.5f, 0.5f}, slotPos[slot], {170, 110},
            "mix-slot-" + std::to_string(slot + 1), "",
            [ref, slot] {
                // Slots count from 0 here, while the object and control names count from 1.
                if (ref) ref->SwitchIndex(slot);
            },
            style::kButtonAlt);
        // The mixed colour goes on this smaller child, so the button's own face stays neutral as a
        // border around it.
        eng::GameObject& swatch = ui::rect(e, &b.gameObject(), "Swatch", {0.5f, 0.5f}, {0, 0}, {120, 70});
        auto& swImg = swatch.addComponent<eng::UiImage>();
        swImg.shape.kind = eng::ShapeKind::RoundedRect;
        cc.mixshapes[static_cast<size_t>(slot)] = &swImg;
    }
    ui::label(e, &mixArea, "Plus", {0.5f, 0.5f}, {400, 20}, {40, 80}, "+", style::kLabelSize, style::kText);
    eng::GameObject& slotMark = ui::rect(e, &mixArea, "SlotMarker", {0.5f, 0.5f}, slotPos[0], {190, 130});
    auto& slotFrame = slotMark.addComponent<eng::UiImage>();
    slotFrame.shape.kind = eng::ShapeKind::RoundedRect;
    slotFrame.shape.outline = 5;
    slotFrame.color = style::kText;
    // Gets both slot positions, in slot order, so the frame can be moved to the slot CustomColor
    // is filling.
    auto& sm = mixArea.addComponent<SlotMarker>();
    sm.colours = &cc;
    sm.marker = slotMark.getComponent<eng::UiRect>();
    sm.slotPositions[0] = slotPos[0];
    sm.slotPositions[1] = slotPos[1];

    // Eight mix colours and a random one, in two rows.
    for (int k = 0; k < 9; ++k) {
        // Five to a row: k = 4 lands at (600, -140), k = 5 starts the second row at (200, -250),
        // and the random one, k = 8, ends it at (500, -250).
        const eng::Vec2 pos{200.0f + 100.0f * (k % 5), -140.0f - 110.0f * (k / 5)};
        std::function<void()> fn;
        std::string name, control;
        eng::Color color;
        if (k < 7) {
            // No shape or slot is passed: the earlier SwitchModel and SwitchIndex calls have
            // settled where the colour goes.
            fn = [ref, mix = kColours[k].mix] {
                if (ref) (ref.get()->*mix)();
            };
            name = kColours[k].name;
            color = kColours[k].color;
        } else if (k == 7) {
            // White has no row in kColours, as it is offered for mixing but not as a fixed colour.
            fn = [ref] {
                if (ref) ref->MixWhite();
            };
            name = "white";
            color = CustomColor::kWhite;
        } else {
            fn = [ref] {
                if (ref) ref->MixRand();
            };
            name = "random";
            // No single colour can stand for a random pick, so the button keeps a neutral face and
            // gets a question mark below.
            color = style::kButtonAlt;
        }
        eng::UiButton& b = swatchButton(e, &mixArea, "Mix_" + name, pos, kSwatch, "mix-" + name, color, fn);
        if (k == 8)
            ui::label(e, &b.gameObject(), "Q", {0.5f, 0.5f}, {0, 0}, kSwatch, "?", style::kLabelSize, style::kText,
                      eng::TextAlign::Center, true);
    }
    // Hidden until a shape button is pressed, which shows it and removes the hint.
    mixArea.setActive(false);
}

}  // namespace content::menu
